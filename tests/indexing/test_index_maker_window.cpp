// The index maker window, its progress dialog and the "&Create Index" command.
#include "IndexMakerFixture.h"
#include "app/frmMain.h"
#include "indexing/DirListBox.h"
#include "indexing/IndexNames.h"
#include "indexing/frmCreateIndex.h"
#include "jobs/BatchJob.h"
#include "jobs/OwnedWindow.h"
#include "jobs/ProgressBar.h"
#include "jobs/frmStatusDialog.h"
#include "review/StartupCommands.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace {
// Returns the entries in the order shown, so that comparing them also checks their order.
QStringList Items(QComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}
} // namespace

struct IndexMakerWindow : IndexMakerTest {
    QWidget mainWindow;
    // Counts the calls of the function handed to OpenIndexMaker, which is the request to close the
    // open index.
    int closes = 0;

    void SetUp() override {
        IndexMakerTest::SetUp();
        // With no interval the progress lines appear at once, so hooks can act on a given line.
        // The last test sets an interval again to check the opposite.
        station->YieldIntervalMs = 0;
        // Without this, runs would use the five-second pause that applies when nothing is set.
        SettingsStore(dir.filePath("registry.reg").toStdString())
            .WriteRegSetting("Settings", "Index Maker Pause", 0);
        mainWindow.show();
    }
    // Takes the dialogs down while the station they belong to still exists.
    void TearDown() override { UnloadBatchDialogs(*station); }

    // Goes the same way as the program does and then looks the form up among the main window's
    // children. The result is null when the question before opening was answered with No.
    frmCreateIndex* Open() {
        OpenIndexMaker(*station, mainWindow, [this] { ++closes; });
        return mainWindow.findChild<frmCreateIndex*>();
    }
};

TEST_F(IndexMakerWindow, ControlsStartAsDocumented) {
    // Has to be set before the window opens, so that the drive list checked at the end of the test
    // contains it.
    station->Paths.SetDrive("c:", root);
    frmCreateIndex* form = Open();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->windowTitle(), "Index Maker");
    EXPECT_EQ(form->Text1->text(), "MyIndex");
    // Masked, because the alignment may also carry a vertical part that does not matter here.
    EXPECT_EQ(form->Text1->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    EXPECT_TRUE(form->cnkAppend->isChecked());
    EXPECT_TRUE(form->Check1->isChecked());
    EXPECT_FALSE(form->Check2->isChecked());
    const QStringList types = {"*.ART", "*.BMP", "*.CLP", "*.GIF", "*.JBIG",
                               "*.JPG", "*.PCX", "*.TIF", "*.WMF", "*.WPG"};
    EXPECT_EQ(Items(form->Combo1), types);
    EXPECT_EQ(Items(form->Combo2), types + QStringList{"*.FIX"});
    EXPECT_EQ(form->Combo1->currentText(), "*.TIF");
    EXPECT_EQ(form->Combo2->currentText(), "*.FIX");
    EXPECT_TRUE(form->Combo1->isEditable() && form->Combo2->isEditable());
    EXPECT_FALSE(form->Combo2->isEnabled());
    // Clicked on and off again: the companion type can be chosen just while its box is checked.
    form->Check2->click();
    EXPECT_TRUE(form->Combo2->isEnabled());
    form->Check2->click();
    EXPECT_FALSE(form->Combo2->isEnabled());
    EXPECT_TRUE(form->OKButton->isDefault());
    EXPECT_EQ(form->CancelButton->text(), "Done");
    // The drive letter is shown in lower case with its folder in brackets, and the file system's
    // root comes last.
    EXPECT_EQ(Items(form->Drive1), QStringList({"c: [" + root + "]", "/"}));
}

TEST_F(IndexMakerWindow, DriveAndDirectoryLists) {
    Dir("Box1");
    Dir("box2");
    Dir(".hidden");
    station->Paths.SetDrive("C:", root);
    station->Paths.SetDrive("Q:", dir.filePath("no such folder"));
    frmCreateIndex* form = Open();
    form->FillDrives();
    const QString start = form->Dir1->Path();

    form->Drive1->setCurrentIndex(1); // q:, whose folder is missing
    // Setting the index from code does not emit activated, which Qt keeps for a choice by the
    // user, so the test emits it itself.
    emit form->Drive1->activated(1);
    // A drive whose folder is missing leaves the directory list where it was.
    EXPECT_EQ(form->Dir1->Path(), start);
    form->Drive1->setCurrentIndex(0);
    emit form->Drive1->activated(0);
    EXPECT_EQ(form->Dir1->Path(), root);

    // The chain down to the folder, then its own sub-folders without hidden ones.
    QStringList shown;
    for (int i = 0; i < form->Dir1->count(); ++i)
        shown << form->Dir1->item(i)->text().trimmed();
    // The last three lines must be the folder itself and its two sub-folders; .hidden would show
    // up among them.
    const QStringList tail = {QDir(root).dirName(), "Box1", "box2"};
    EXPECT_EQ(shown.mid(shown.size() - 3), tail);
    EXPECT_EQ(shown.first(), "/");
    // Activating the last line, box2, enters that folder. The drive stays selected, since the new
    // path is still below its folder.
    emit form->Dir1->itemActivated(form->Dir1->item(form->Dir1->count() - 1));
    EXPECT_EQ(form->Dir1->Path(), root + "/box2");
    EXPECT_EQ(form->Drive1->currentIndex(), 0);
}

TEST_F(IndexMakerWindow, BrowseAsksAboutAnExistingFile) {
    const QString existing = dir.filePath("old.idx");
    const QString fresh = dir.filePath("new.idx");
    struct Case {
        QString chosen;
        // The answers in the order they are given. The second question comes just after a No to
        // the first, so No and Yes together are what removes the file.
        QList<Prompts::Answer> answers;
        QString text1;
        bool fileKept;
        int questions;
    } cases[] = {
        {"", {}, "", true, 0}, // cancelled: an empty name
        {fresh, {}, fresh, true, 0},
        {existing, {Prompts::Yes}, existing, true, 1}, // append: kept
        {existing, {Prompts::Cancel}, "MyIndex", true, 1},
        {existing, {Prompts::No, Prompts::No}, "MyIndex", true, 2},
        {existing, {Prompts::No, Prompts::Yes}, existing, false, 2},
    };
    frmCreateIndex* form = Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen.toStdString() + " " + std::to_string(c.answers.size()));
        // Written again for each case, since overwriting removes it.
        fixtures::WriteBytes(existing, QByteArray(IndexRecord::Size, 'x'));
        form->Text1->setText("MyIndex");
        prompts.Clear();
        // The choice of file and the answers are lined up before the click, because the prompts
        // are answered while it is being handled.
        prompts.ChooseFile(c.chosen);
        for (Prompts::Answer a : c.answers)
            prompts.Press(a);
        form->Command1->click();
        EXPECT_EQ(form->Text1->text(), c.text1);
        EXPECT_EQ(QFile::exists(existing), c.fileKept);
        // The file dialog is recorded too, as the first entry, so the questions start at index 1.
        ASSERT_EQ(prompts.records.size(), size_t(1 + c.questions));
        EXPECT_EQ(prompts.records[0].title, "Save index as");
        EXPECT_EQ(prompts.records[0].text, "Index Files|*.idx");
        if (c.questions >= 1) {
            EXPECT_EQ(prompts.records[1].text,
                      "The selected file already exists, do you wish to append new index "
                      "to the end of the selected index?");
            EXPECT_EQ(prompts.records[1].title, "");
            EXPECT_EQ(prompts.records[1].buttons, Prompts::YesNoCancel);
        }
        if (c.questions == 2) {
            EXPECT_EQ(prompts.records[2].text, "Do you wish to overwrite the existing file?");
            EXPECT_EQ(prompts.records[2].title, "Vantrel");
            EXPECT_EQ(prompts.records[2].buttons, Prompts::YesNo);
        }
        // The answers do not touch the append box. Overwriting works by removing the file, after
        // which appending starts at its beginning.
        EXPECT_TRUE(form->cnkAppend->isChecked());
    }
    EXPECT_EQ(prompts.Unexpected, 0);
}

TEST_F(IndexMakerWindow, RunShowsProgressOwnedByTheWindowAndTotalsLast) {
    File("X.TIF");
    Dir("S");
    File("S/Y.TIF");
    frmCreateIndex* form = Open();
    form->Dir1->SetPath(root);
    // The hook runs on many yields but checks once, at the first one with the dialog on show. The
    // flag also proves afterwards that the checks inside it were reached.
    bool checkedDuringRun = false;
    events.OnYield = [&](long) {
        auto* dialog = qobject_cast<frmStatusDialog*>(station->StatusDialog.data());
        if (checkedDuringRun || !dialog || !dialog->isVisible())
            return;
        checkedDuringRun = true;
        // The dialog is tied to this form for the length of the run and let go afterwards, as the
        // later check shows.
        EXPECT_TRUE(OwnedWindow::StaysWith(*dialog, form));
        EXPECT_TRUE(dialog->isEnabled());
        EXPECT_FALSE(form->OKButton->isEnabled());
        EXPECT_FALSE(form->CancelButton->isEnabled());
        EXPECT_FALSE(form->Check1->isEnabled());
        // Just part of the form is locked: the OK and Done buttons and the sub-directory box, but
        // not the browse button or the file type.
        EXPECT_TRUE(form->Command1->isEnabled() && form->Combo1->isEnabled());
    };
    form->OKButton->click();
    EXPECT_TRUE(checkedDuringRun);
    EXPECT_EQ(form->IndexPath, root + "/MyIndex.idx");
    EXPECT_EQ(Records().size(), 2u);
    EXPECT_EQ(prompts.Texts(), QStringList{"There where 2 files found.  (Index Total: 2)"});
    frmStatusDialog& dialog = StatusDialog(*station);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(OwnedWindow::StaysWith(dialog, form)) << "owned for the run only";
    // The dialog is hidden, not cleared, so it still holds the last line of the run: one file in S
    // and two in total.
    EXPECT_EQ(dialog.lblEstTime->text(), "Files found: 1  (Total Files: 2)");
    EXPECT_EQ(dialog.ProgressBar1->Max(), 1.0f);
    EXPECT_TRUE(form->OKButton->isEnabled() && form->CancelButton->isEnabled() && form->Check1->isEnabled());

    // Done hides; the next opening finds the same window with its totals.
    form->CancelButton->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(mainWindow.isVisible());
    // The index file is new but the window is not, so its totals carry on: 2 + 2 files, and S
    // counted once in each run.
    form->Text1->setText("Second");
    EXPECT_EQ(Open(), form);
    form->OKButton->click();
    EXPECT_EQ(prompts.Texts().last(), "There where 2 files found.  (Index Total: 4)");
    EXPECT_EQ(form->Totals.TotalDirectories, 2);

    // Closed by its frame, it is gone: the next one starts afresh.
    QPointer<frmCreateIndex> old(form);
    form->close();
    EXPECT_TRUE(mainWindow.isVisible());
    // The closed window is deleted later through the event queue. No event loop runs here, so the
    // test has to deliver that event before the pointer can turn null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());
    frmCreateIndex* fresh = Open();
    EXPECT_EQ(fresh->Totals.TotalFiles, 0);
    EXPECT_EQ(fresh->Text1->text(), "MyIndex");
}

TEST_F(IndexMakerWindow, CancelInTheProgressDialog) {
    File("A.TIF");
    File("B.TIF");
    Dir("S");
    File("S/C.TIF");
    frmCreateIndex* form = Open();
    form->Dir1->SetPath(root);
    events.OnYield = [&](long) {
        auto* dialog = qobject_cast<frmStatusDialog*>(station->StatusDialog.data());
        // Clicks Cancel as soon as a found file is on show. That record is still written, and the
        // run stops before the next file.
        if (dialog && dialog->isVisible() && dialog->lblFile->text().startsWith("File found:"))
            dialog->CancelButton->click();
    };
    form->OKButton->click();
    EXPECT_EQ(Records().size(), 1u);
    EXPECT_EQ(prompts.Texts(),
              QStringList({"Index creation was canceled.", "There where 1 files found.  (Index Total: 1)"}));
}

TEST_F(IndexMakerWindow, NagQuestionAndMainWindowHiddenWhileOpen) {
    station->ShowNagMessages = true;
    // The answer must be lined up before Open, which asks the question before it does anything
    // else: after No, nothing is closed and the main window stays.
    prompts.Press(Prompts::No);
    EXPECT_EQ(Open(), nullptr);
    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(mainWindow.isVisible());
    ASSERT_EQ(prompts.records.size(), 1u);
    EXPECT_EQ(prompts.records[0].text,
              "This will close the current index file.  Are you sure you want to do this?");
    EXPECT_EQ(prompts.records[0].title, "Create New Index");
    EXPECT_EQ(prompts.records[0].buttons, Prompts::YesNo);

    // Stands for a cancel left over from an earlier job. Opening the window has to clear it, as
    // checked below, or the next run would start out canceled.
    StatusDialog(*station).Canceled = true;
    prompts.Press(Prompts::Yes);
    frmCreateIndex* form = Open();
    ASSERT_TRUE(form);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(mainWindow.isVisible());
    EXPECT_TRUE(form->isVisible());
    // The form is not modal; the main window is out of the way because it is hidden, and it comes
    // back when the form is left.
    EXPECT_FALSE(form->isModal());
    EXPECT_FALSE(StatusDialog(*station).Canceled);
    form->CancelButton->click();
    EXPECT_TRUE(mainWindow.isVisible());
}

TEST_F(IndexMakerWindow, CreateIndexMenuClosesTheOpenIndex) {
    std::vector<IndexRecord> records = {fixtures::Record("/x/P1.TIF"), fixtures::Record("/x/P2.TIF")};
    fixtures::WriteIndex(dir.filePath("open.idx"), records);
    // Uses the real main window in place of the plain widget of the other tests, so that the menu
    // command and the closing of the index are joined as in the program.
    frmMain window(*station);
    window.ForceClose = true;
    window.show();
    Startup::OpenIndex(*station, window, dir.filePath("open.idx"), 2);
    ASSERT_EQ(station->OpenIndexPath, dir.filePath("open.idx"));
    // The open index must be closed before the form appears: path, record count and title all go
    // back to the empty state.
    window.mnuCreateIndex->trigger();
    EXPECT_TRUE(station->OpenIndexPath.isEmpty());
    EXPECT_EQ(station->RecordCount, 0);
    EXPECT_EQ(window.windowTitle(), "Vantrel - No Index Loaded");
    EXPECT_FALSE(window.isVisible());
    auto* form = window.findChild<frmCreateIndex*>();
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->isVisible());
    form->close();
    EXPECT_TRUE(window.isVisible());
}

// The pause before a directory's sub-directories shows where the walk is:
// lines kept back to spare repainting are put on show before it.
TEST_F(IndexMakerWindow, PauseShowsTheLatestLines) {
    // Calls the hook before the wait is counted, so the test sees the labels as they are when the
    // pause begins.
    struct PauseClock : FakeClock {
        std::function<void(double)> onWait;
        void Wait(double seconds, Events& e) override {
            if (onWait)
                onWait(seconds);
            FakeClock::Wait(seconds, e);
        }
    } pauseClock;
    for (const char* name : {"A.TIF", "B.TIF", "C.TIF", "D.TIF", "E.TIF", "F.TIF"})
        File(name);
    // The clock is given to the station when it is made, so the one from SetUp has to be replaced.
    // Its interval of 0 goes with it.
    station = std::make_unique<Station>(prompts, events, pauseClock, dir.filePath("prog"),
                                        dir.filePath("registry.reg").toStdString());
    // Lines are coalesced as in the program; the run takes far less than their interval.
    station->YieldIntervalMs = 10;
    // SetUp wrote 0 to the same registry file, and without a pause there would be no moment to
    // look at.
    station->Settings.WriteRegSetting("Settings", "Index Maker Pause", 5);
    frmCreateIndex* form = Open();
    form->Dir1->SetPath(root);
    QStringList atPause;
    pauseClock.onWait = [&](double seconds) {
        auto* d = qobject_cast<frmStatusDialog*>(station->StatusDialog.data());
        // Takes the first wait of exactly the set five seconds; later pauses must not add to the
        // four texts.
        if (seconds == 5 && d && atPause.isEmpty())
            atPause << d->lblDoing->text() << d->lblFile->text() << d->lblTimeTook->text()
                    << d->lblEstTime->text();
    };
    form->OKButton->click();
    // Stops here if the pause did not come, because the lines below read the list by index.
    ASSERT_EQ(atPause.size(), 4);
    EXPECT_EQ(atPause[0], "Scanning for subdirectories.");
    // Which entry comes last depends on the file system, so just the start of the line is fixed.
    EXPECT_TRUE(atPause[1].startsWith("FAT entry found: ")) << atPause[1].toStdString();
    EXPECT_EQ(atPause[2], "Current directory: " + IndexNames::ShortDirectory(root + "/"));
    EXPECT_EQ(atPause[3], "Files found: 6  (Total Files: 6)");
    EXPECT_EQ(Records().size(), 6u);
}
