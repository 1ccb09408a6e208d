#include "platform/QtPrompts.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QStringList>

QString QtFilterFromPattern(const QString& filter) {
    const QStringList parts = filter.split('|');
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts[i];
        if (!name.contains('('))
            name += " (" + QString(parts[i + 1]).replace(';', ' ') + ")";
        out << name;
    }
    return out.join(";;");
}

Prompts::Answer QtPrompts::MessageBox(const QString& text, const QString& title, Buttons buttons) {
    QMessageBox box(ParentWidget());
    box.setWindowTitle(title);
    box.setText(text);
    switch (buttons) {
    case OkOnly: box.setStandardButtons(QMessageBox::Ok); break;
    case OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    // Busy pointers set by a command must not hide the arrow over a question.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    const int r = box.exec();
    QApplication::restoreOverrideCursor();
    switch (r) {
    case QMessageBox::Ok: return Ok;
    case QMessageBox::Yes: return Yes;
    case QMessageBox::No: return No;
    default: return buttons == YesNo ? No : Cancel;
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
    return ok ? text : QString();
}

QString QtPrompts::OpenFileDialog(const QString& title, const QString& filter, const QString& initial) {
    return QFileDialog::getOpenFileName(ParentWidget(), title, initial, QtFilterFromPattern(filter));
}

QString QtPrompts::SaveFileDialog(const QString& title, const QString& filter, const QString& initial) {
    // Callers ask their own question about an existing file.
    return QFileDialog::getSaveFileName(ParentWidget(), title, initial, QtFilterFromPattern(filter), nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

QString QtPrompts::FolderDialog(const QString& title, const QString& initial) {
    return QFileDialog::getExistingDirectory(ParentWidget(), title, initial);
}

int QtPrompts::RunModal(QDialog& dialog) {
    return dialog.exec();
}
