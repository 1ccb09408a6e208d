/*
 * Answers the program's prompts with real Qt dialogs that block until the user closes them.
 * Message and input boxes show the arrow pointer while open and translate Qt's result into the
 * interface's answers. Open and save dialogs are built by MakeFileDialog, which converts the
 * "Text|*.ext" filter and makes "*.*" list files without a dot as well, and are run by
 * RunFileDialog, where an empty text stands for cancel.
 */
#include "platform/QtPrompts.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QInputDialog>
#include <QMessageBox>
#include <QRegularExpression>
#include <QStringList>

QString QtFilterFromPattern(const QString& filter) {
    const QStringList parts = filter.split('|');
    QStringList out;
    // Walks the text in pairs of name and patterns; a last part without a partner is ignored. Qt
    // reads patterns from the parentheses, so a name without them gets its own:
    // "Images|*.png;*.jpg" becomes "Images (*.png *.jpg)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts[i];
        if (!name.contains('('))
            name += " (" + QString(parts[i + 1]).replace(';', ' ') + ")";
        out << name;
    }
    return out.join(";;");
}

namespace {

// The patterns a dialog filter names in its parentheses, "*.*" standing for
// every file.
QStringList EveryFilePatterns(const QString& nameFilter) {
    // The last pair of parentheses holds the patterns, since the name may contain others before
    // it.
    const qsizetype open = nameFilter.lastIndexOf('(');
    const qsizetype close = nameFilter.lastIndexOf(')');
    if (open < 0 || close < open)
        return {};
    QStringList patterns =
        nameFilter.mid(open + 1, close - open - 1).split(QRegularExpression("[ ;]"), Qt::SkipEmptyParts);
    // An empty list tells the caller to leave the dialog's own patterns alone.
    if (!patterns.contains("*.*"))
        return {};
    for (QString& pattern : patterns)
        if (pattern == "*.*")
            pattern = "*";
    return patterns;
}

} // namespace

std::unique_ptr<QFileDialog> MakeFileDialog(QWidget* parent, const QString& title, const QString& filter,
                                            const QString& initial, bool save) {
    auto dialog = std::make_unique<QFileDialog>(parent, title, initial);
    // A dialog of the desktop would take "*.*" literally.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    if (save) {
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        // Callers ask their own question about an existing file.
        dialog->setOption(QFileDialog::DontConfirmOverwrite);
    } else {
        dialog->setFileMode(QFileDialog::ExistingFile);
    }
    dialog->setNameFilters(QtFilterFromPattern(filter).split(";;", Qt::SkipEmptyParts));
    // The dialog has just given its file list the chosen filter's patterns;
    // "*.*" among them becomes "*".
    QFileDialog* d = dialog.get();
    // As a wildcard "*.*" needs a dot in the name and would hide a file called "README". The
    // lambda captures the plain pointer because the unique_ptr is moved out on return; with d as
    // context the connection ends with the dialog.
    auto listEveryFile = [d](const QString& chosen) {
        const QStringList patterns = EveryFilePatterns(chosen);
        if (patterns.isEmpty())
            return;
        if (auto* model = d->findChild<QFileSystemModel*>())
            model->setNameFilters(patterns);
    };
    QObject::connect(d, &QFileDialog::filterSelected, d, listEveryFile);
    // The signal reports later choices, so the filter selected at the start is handled by hand.
    // This must come after setNameFilters, which sets the list's patterns itself.
    listEveryFile(d->selectedNameFilter());
    return dialog;
}

Prompts::Answer QtPrompts::MessageBox(const QString& text, const QString& title, Buttons buttons) {
    QMessageBox box(ParentWidget());
    box.setWindowTitle(title);
    box.setText(text);
    switch (buttons) {
    case OkOnly:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    // Busy pointers set by a command must not hide the arrow over a question.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    const int r = box.exec();
    QApplication::restoreOverrideCursor();
    switch (r) {
    case QMessageBox::Ok:
        return Ok;
    case QMessageBox::Yes:
        return Yes;
    case QMessageBox::No:
        return No;
    default:
        // The Cancel button ends up here, as does a box closed without an answer. A YesNo box
        // offers no Cancel, so its callers get No.
        return buttons == YesNo ? No : Cancel;
    }
}

QString QtPrompts::InputBox(const QString& prompt, const QString& title, const QString& proposed,
                            bool* cancelled) {
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    bool ok = false;
    QString text = QInputDialog::getText(ParentWidget(), title, prompt, QLineEdit::Normal, proposed, &ok);
    QApplication::restoreOverrideCursor();
    if (cancelled)
        *cancelled = !ok;
    // An empty text may also have been typed and confirmed; only *cancelled tells the two apart.
    return ok ? text : QString();
}

namespace {
QString RunFileDialog(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // value(0) gives an empty text if nothing is selected, which callers treat like a cancel.
    return dialog.selectedFiles().value(0);
}
} // namespace

QString QtPrompts::OpenFileDialog(const QString& title, const QString& filter, const QString& initial) {
    // The temporary unique_ptr lives until the end of this statement, so the dialog outlasts its
    // run and is then destroyed.
    return RunFileDialog(*MakeFileDialog(ParentWidget(), title, filter, initial, false));
}

QString QtPrompts::SaveFileDialog(const QString& title, const QString& filter, const QString& initial) {
    return RunFileDialog(*MakeFileDialog(ParentWidget(), title, filter, initial, true));
}

QString QtPrompts::FolderDialog(const QString& title, const QString& initial) {
    return QFileDialog::getExistingDirectory(ParentWidget(), title, initial);
}

int QtPrompts::RunModal(QDialog& dialog) {
    // The dialog stays with the caller, who can still read its fields afterwards.
    return dialog.exec();
}
