// The open and save dialogs the program shows: "All Files (*.*)" lists every
// file, also those without a dot in the name.
#include "platform/QtPrompts.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The files the dialog lists in the folder once it has read it.
QStringList Listed(QFileDialog& dialog, const QString& folder, qsizetype expected) {
    // Without a file model the answer is a one-entry list that matches no expected list, so the
    // comparison fails with readable text.
    auto* model = dialog.findChild<QFileSystemModel*>();
    if (!model)
        return {"no file list"};
    QStringList names;
    QElapsedTimer t;
    t.start();
    // QFileSystemModel reads a folder on another thread and delivers the rows through the event
    // loop, so events must run between looks. The wait ends when the count matches or after five
    // seconds, and a wrong list is then returned as it stands. Only the count is awaited, so two
    // filters chosen in turn need counts that differ, as 1, 5 and 1 do in the table below.
    do {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        names.clear();
        const QModelIndex root = model->index(folder);
        for (int row = 0; row < model->rowCount(root); ++row)
            names << model->index(row, 0, root).data().toString();
    } while (names.size() != expected && t.elapsed() < 5000);
    // The plain sort goes by character code and puts capitals first, so SCAN.INI comes before
    // job.idx, and expected lists must be written in that order.
    names.sort();
    return names;
}

// The operator picks a filter from the dialog's list.
void Choose(QFileDialog& dialog, const QString& filter) {
    // This is the object name Qt gives the filter box in its own dialog; a native dialog has no
    // such child. A failed ASSERT leaves just this helper, and the test goes on.
    auto* combo = dialog.findChild<QComboBox*>("fileTypeCombo");
    ASSERT_NE(combo, nullptr);
    const int row = combo->findText(filter);
    ASSERT_GE(row, 0) << filter.toStdString();
    combo->setCurrentIndex(row);
    // Setting the index from code does not emit the activated signals, which Qt keeps for a user's
    // choice, so they are emitted by hand.
    emit combo->activated(row);
    emit combo->textActivated(filter);
}

} // namespace

TEST(FileDialogs, AllFilesListsEveryFile) {
    QTemporaryDir dir;
    for (const char* name : {"README", "Makefile", "job.idx", "notes.txt", "SCAN.INI"}) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    // filter, save dialog -> the files listed under each filter in turn
    const struct {
        const char* filter;
        bool save;
        const char* first;
        QStringList firstListed;
    } table[] = {
        {"Index Files (*.idx)|*.idx|All Files (*.*)|*.*", false, "Index Files (*.idx)", {"job.idx"}},
        {"Enhancement Settings (*.INI)|*.INI|All Files (*.*)|*.*",
         false,
         "Enhancement Settings (*.INI)",
         {"SCAN.INI"}},
        {"Index Files (*.idx)|*.idx|All Files (*.*)|*.*", true, "Index Files (*.idx)", {"job.idx"}},
    };
    const QStringList every = {"Makefile", "README", "SCAN.INI", "job.idx", "notes.txt"};
    for (const auto& row : table) {
        SCOPED_TRACE(row.filter);
        auto dialog = MakeFileDialog(nullptr, "Open", row.filter, dir.path(), row.save);
        // The filter string alternates label and pattern, and the labels alone become the dialog's
        // filter names.
        EXPECT_EQ(dialog->nameFilters(), QStringList({row.first, "All Files (*.*)"}));
        EXPECT_EQ(dialog->acceptMode(), row.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        EXPECT_EQ(Listed(*dialog, dir.path(), row.firstListed.size()), row.firstListed);
        Choose(*dialog, "All Files (*.*)");
        EXPECT_EQ(Listed(*dialog, dir.path(), every.size()), every);
        // Going back from five files to one shows that the wider filter does not stick.
        Choose(*dialog, row.first);
        EXPECT_EQ(Listed(*dialog, dir.path(), row.firstListed.size()), row.firstListed);
    }
}

TEST(FileDialogs, AFilterOfAllFilesAloneListsEveryFileFromTheStart) {
    QTemporaryDir dir;
    for (const char* name : {"README", "a.b"}) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    auto dialog = MakeFileDialog(nullptr, "Open", "All Files (*.*)|*.*", dir.path(), false);
    EXPECT_EQ(Listed(*dialog, dir.path(), 2), QStringList({"README", "a.b"}));
}
