/*
 * Sends keys, button clicks, menu choices and timer ticks to an offscreen main window and checks
 * what they do to the record held by the station and to the index file. Open writes a fresh index
 * of four pages and shows one record, Type or a click runs a command, and Stored has the held
 * record written back before it reads the file. Questions are answered by the scripted prompts, so
 * an answer has to be queued after Open and before the input that asks. The yield handler lets a
 * test act in the middle of a search.
 */
#include "MainWindowTest.h"
#include "app/frmMain.h"
#include "components/pagemaker/PageMaker.h"
#include "fixtures/Fixtures.h"
#include "platform/Clock.h"
#include "platform/Events.h"
#include "platform/ScriptedPrompts.h"
#include "review/Navigation.h"
#include "review/RecordActions.h"
#include "review/StartupCommands.h"
#include "store/Station.h"
#include "support/frmWaitDialog.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using fixtures::Record;

namespace {
const QString StopQuestion = "Do you wish to stop Auto Step?";

// An offscreen main window over an index of four small G4 pages.
struct Actions_ : MainWindowTest {
    QString index = dir.filePath("job.idx");

    // The base fixture leaves the window hidden. It is shown here because a button can only report
    // the focus when its window is on screen.
    void SetUp() override {
        MainWindowTest::SetUp();
        window->show();
    }

    // Records 1..4 with the given flags (deleted, marked) and rotation of record 1.
    void Open(int16_t rotation = 0, int16_t deleted = 0, int16_t marked = 0, int32_t at = 1) {
        std::vector<IndexRecord> records;
        for (int n = 1; n <= 4; ++n) {
            // The page is written only if its file is missing, so the tables that call Open for
            // each row reuse the same four images.
            Page(n, 320, 440, 6);
            // Only record 1 takes the arguments. Records 2 to 4 start with zeros, which lets a
            // test notice a change that reached a neighbour.
            IndexRecord r = Record(QFile::encodeName(Image(n)), n == 1 ? rotation : 0, n == 1 ? deleted : 0,
                                   n == 1 ? marked : 0);
            r.FileSize = int32_t(QFileInfo(Image(n)).size());
            records.push_back(r);
        }
        fixtures::WriteIndex(index, records);
        Startup::OpenIndex(*station, *window, index, at);
        // Forgets the prompts of opening, so that the counts in the tests start at zero.
        prompts.Clear();
    }
    // Sends one key press to Command2 unless another target is given. The key code is 0, so the
    // handler has only the typed text to go by. sendEvent delivers at once, which means the
    // command has run when this returns.
    void Type(const QString& text, QWidget* target = nullptr, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QKeyEvent press(QEvent::KeyPress, 0, mods, text);
        QApplication::sendEvent(target ? target : window->Command2, &press);
    }
    // The record as stored once the held record has been written back.
    IndexRecord Stored(int n) {
        // Loading record 0 makes the station write back what it holds. Checks of the current
        // record therefore belong before a call of Stored. Record n is element n - 1 of the file.
        station->LoadRecord(0);
        return fixtures::ReadIndex(index).at(size_t(n - 1));
    }
    // Looks the dialog up without making one, so the result can be null until a command has needed
    // it.
    frmWaitDialog* Wait() { return Navigation::ExistingWaitDialog(*station); }
};
} // namespace

TEST(RecordActions, RotationStaysAQuarterTurn) {
    // Each row gives a starting angle and the results of the three turns, kept within 0 to 270.
    // From 270 a right turn gives 360, which becomes 0; from 0 a left turn gives 270.
    const struct {
        int16_t from, left, right, half;
    } table[] = {{0, 270, 90, 180}, {90, 0, 180, 270}, {180, 90, 270, 0}, {270, 180, 0, 90}};
    for (const auto& row : table) {
        SCOPED_TRACE(row.from);
        EXPECT_EQ(RecordActions::TurnedLeft(row.from), row.left);
        EXPECT_EQ(RecordActions::TurnedRight(row.from), row.right);
        EXPECT_EQ(RecordActions::Turned180(row.from), row.half);
    }
}

TEST_F(Actions_, EachKeyChangesTheRecordAndTheIndexAfterTheNextLoad) {
    const struct {
        // The characters are sent one after the other as separate key presses. "6666" turns four
        // times by 90 and ends at 0 again, "228" goes to records 2 and 3 and back to 2, and "6r."
        // turns, marks and deletes record 1 before record 2 is shown.
        const char* keys;
        int16_t rotation, deleted, marked; // record 1 before
        int32_t current;                   // record shown after the keys
        int16_t storedRotation, storedDeleted, storedMarked;
        // Null in the rows that end on record 2, because the caption then belongs to that record
        // and not to record 1.
        const char* markCaption;
    } table[] = {
        {"6", 0, 0, 0, 1, 90, 0, 0, "&Mark File"},   {"6666", 0, 0, 0, 1, 0, 0, 0, "&Mark File"},
        {"4", 0, 0, 0, 1, 270, 0, 0, "&Mark File"},  {"0", 270, 0, 0, 1, 90, 0, 0, "&Mark File"},
        {"r", 0, 0, 0, 1, 0, 0, -1, "Un&mark File"}, {"R", 0, 0, -1, 1, 0, 0, 0, "&Mark File"},
        {"rR", 0, 0, 0, 1, 0, 0, 0, "&Mark File"},   {"6r.", 0, 0, 0, 2, 90, -1, -1, nullptr},
        {".", 0, -1, 0, 2, 0, 0, 0, nullptr}, // undeleted without a question
        {"5", 90, 0, 0, 1, 90, 0, 0, "&Mark File"},  {"2", 0, 0, 0, 2, 0, 0, 0, nullptr},
        {"228", 0, 0, 0, 2, 0, 0, 0, nullptr},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.keys);
        // Writes the index anew, so no row depends on what the row before it stored.
        Open(row.rotation, row.deleted, row.marked);
        for (const QChar c : QString(row.keys))
            Type(c);
        EXPECT_EQ(station->CurrentRecordNumber, row.current);
        if (row.markCaption) {
            EXPECT_EQ(window->cmdMarkRedo->text(), row.markCaption);
        }
        const IndexRecord first = Stored(1);
        EXPECT_EQ(first.RotationDegrees, row.storedRotation);
        EXPECT_EQ(first.Deleted, row.storedDeleted);
        EXPECT_EQ(first.MarkedForRescan, row.storedMarked);
        const std::vector<IndexRecord> stored = fixtures::ReadIndex(index);
        // Starts at element 1: whatever the keys did to record 1, the other three must still have
        // zeros.
        for (size_t i = 1; i < stored.size(); ++i)
            EXPECT_TRUE(stored[i].RotationDegrees == 0 && stored[i].Deleted == 0 &&
                        stored[i].MarkedForRescan == 0)
                << "record " << i + 1;
        // ShowNagMessages is not switched on in this test, so even the delete key has to work
        // without a question.
        EXPECT_TRUE(prompts.records.empty()) << prompts.Texts().join("|").toStdString();
        // After every key: the window is back, nothing is busy, the wait dialog is gone.
        EXPECT_TRUE(window->isEnabled());
        EXPECT_FALSE(station->CommandBusy);
        // The key press has to have created the dialog, and the next line uses the pointer, so the
        // test stops here if it is null.
        ASSERT_NE(Wait(), nullptr);
        EXPECT_FALSE(Wait()->isVisible());
        // The counts run over all rows so far. One command that set the busy state without ending
        // it would leave them unequal from then on.
        EXPECT_EQ(events.BusyCalls, events.UnbusyCalls);
    }
}

TEST_F(Actions_, GotoKeysAskAndOtherKeysPassThrough) {
    Open();
    // The answer has to be waiting before the key is sent, because the question is asked and
    // answered inside Type.
    prompts.Type("3");
    Type("g");
    EXPECT_EQ(station->CurrentRecordNumber, 3);
    prompts.Type("4");
    Type("G");
    EXPECT_EQ(station->CurrentRecordNumber, 4);
    EXPECT_EQ(prompts.Texts(), QStringList({"Record number to move to.", "Record number to move to."}));
    EXPECT_EQ(window->windowTitle(), "Vantrel - job.idx - 4 of 4");

    // Modified keys and keys that type nothing are not the handler's.
    Type("2", nullptr, Qt::ControlModifier);
    Type("", nullptr);
    // A Return press does carry text, a carriage return, and goes to the zoom list instead of a
    // button. It must not count as a command either.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(window->Combo1, &enter);
    EXPECT_EQ(station->CurrentRecordNumber, 4);
    // Still the two questions of the goto keys: the three presses above asked nothing.
    EXPECT_EQ(prompts.records.size(), 2u);
}

TEST_F(Actions_, EnhanceKeyRunsTheEnhanceButtonsCommand) {
    Open();
    int clicks = 0;
    QObject::connect(window->mcEnhanceFile, &QPushButton::clicked, window.get(), [&] {
        ++clicks;
        // Checked while the button's signal is being delivered: the key handler has to set the
        // busy flag before it presses the button.
        EXPECT_TRUE(station->CommandBusy);
    });
    Type("e");
    Type("E");
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(station->CurrentRecordNumber, 1);
}

TEST_F(Actions_, DeleteAsksUnderNagMessages) {
    // No keeps the flag and stays on record 1. Yes flips it, 0 to -1 or -1 to 0, and goes on to
    // record 2. The wording follows the state before the command.
    const struct {
        int16_t deleted;
        Prompts::Answer answer;
        const char* question;
        int32_t current;
        int16_t stored;
    } table[] = {
        {0, Prompts::No, "Are you sure that you want to delete this file?", 1, 0},
        {0, Prompts::Yes, "Are you sure that you want to delete this file?", 2, -1},
        {-1, Prompts::Yes, "Are you sure that you want to undelete this file?", 2, 0},
        {-1, Prompts::No, "Are you sure that you want to undelete this file?", 1, -1},
    };
    station->ShowNagMessages = true;
    for (const auto& row : table) {
        SCOPED_TRACE(row.question);
        Open(0, row.deleted);
        // Queued after Open, which clears the prompts.
        prompts.Press(row.answer);
        window->cmdDeleteFile->click();
        EXPECT_EQ(prompts.Texts(), QStringList{row.question});
        EXPECT_EQ(prompts.records[0].buttons, Prompts::YesNo);
        EXPECT_EQ(station->CurrentRecordNumber, row.current);
        EXPECT_EQ(Stored(1).Deleted, row.stored);
        // The clicked button would otherwise keep the focus. With Command2 focused, the operator
        // can go on with the keys.
        EXPECT_TRUE(window->Command2->hasFocus());
    }
}

TEST_F(Actions_, ButtonsRunTheSameCommands) {
    Open();
    window->Command5->click();
    EXPECT_EQ(station->CurrentRecord.RotationDegrees, 90);
    window->Command4->click();
    window->Command4->click();
    // Follows the angle from the 90 set above: two left turns give 0 and then 270, and the half
    // turn after this check makes 270 + 180 = 450, which is 90.
    EXPECT_EQ(station->CurrentRecord.RotationDegrees, 270);
    window->Command6->click();
    EXPECT_EQ(station->CurrentRecord.RotationDegrees, 90);
    window->cmdMarkRedo->click();
    EXPECT_EQ(window->cmdMarkRedo->text(), "Un&mark File");
    window->Command2->click();
    EXPECT_EQ(station->CurrentRecordNumber, 2);
    window->Command3->click();
    EXPECT_EQ(station->CurrentRecordNumber, 1);
    // Record 1 was left and loaded again, so its rotation and its mark have been through the index
    // file here.
    EXPECT_EQ(station->CurrentRecord.RotationDegrees, 90);
    EXPECT_EQ(station->CurrentRecord.MarkedForRescan, -1);
    prompts.Type("4");
    window->Command7->click();
    EXPECT_EQ(station->CurrentRecordNumber, 4);

    // The view filter items check one item and move nothing.
    window->mcViewFilter[5]->trigger();
    window->mcViewFilter[5]->trigger(); // chosen again: still checked
    // Exactly one of the seven items may be checked. Choosing the checked one twice must not clear
    // it, as a plain checkable action would.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(window->mcViewFilter[i]->isChecked(), i == 5) << i;
    EXPECT_EQ(station->ViewFilter, Navigation::OnlyMarked);
    EXPECT_EQ(station->CurrentRecordNumber, 4);
    window->Command3->click(); // back to the one marked record
    EXPECT_EQ(station->CurrentRecordNumber, 1);
}

TEST_F(Actions_, MarkIsStoredWhenTheIndexIsClosedWithoutMoving) {
    Open();
    Type("r");
    window->mcClose->trigger();
    // Reads the file directly rather than through Stored, whose LoadRecord would itself write the
    // held record and hide a close that forgets to.
    EXPECT_EQ(fixtures::ReadIndex(index)[0].MarkedForRescan, -1);
}

TEST_F(Actions_, KeysAndClicksDuringAButtonSearchAreDropped) {
    std::vector<IndexRecord> records;
    Open(); // makes the pages
    // Thirty records over the same four images, none of them deleted. With the filter on deleted
    // records the search finds no match and passes through the whole index, which leaves time to
    // interfere.
    for (int i = 0; i < 30; ++i)
        records.push_back(Record(QFile::encodeName(Image(i % 4 + 1))));
    fixtures::WriteIndex(index, records);
    Startup::OpenIndex(*station, *window, index, 1);
    window->mcViewFilter[Navigation::OnlyDeleted]->trigger();
    // Acts once, inside the running search: a turn, a second search and a key are tried while the
    // first command has not returned.
    events.OnYield = [&](long n) {
        if (n == 5) {
            window->Command5->click();
            window->Command2->click();
            Type("6");
        }
    };
    window->Command2->click();
    events.OnYield = nullptr;
    // A second search would have added a second message, so the single text also shows that the
    // inner click on Command2 was dropped.
    EXPECT_EQ(prompts.Texts(),
              QStringList{"There are no more files that match your view options in this direction."});
    EXPECT_EQ(station->CurrentRecordNumber, 1);
    // Writes back the held record first, so a turn that was only pending in memory would show up
    // in the file.
    station->LoadRecord(0);
    for (const IndexRecord& r : fixtures::ReadIndex(index))
        EXPECT_EQ(r.RotationDegrees, 0);
    EXPECT_FALSE(station->CommandBusy);
    EXPECT_TRUE(window->isEnabled());

    // A key while another command has set CommandBusy is dropped too.
    station->CommandBusy = true;
    // Sent with no command really running, which singles out the CommandBusy check: the flag alone
    // must be enough to drop the key.
    Type("6");
    EXPECT_EQ(station->CurrentRecord.RotationDegrees, 0);
    EXPECT_FALSE(Wait()->isVisible());
    EXPECT_FALSE(window->isEnabled()); // left to whoever set CommandBusy
    station->CommandBusy = false;
}

TEST_F(Actions_, AKeyDuringAutoStepAsksFirst) {
    Open();
    prompts.Type("2");
    window->mcStepForward->trigger();
    EXPECT_TRUE(window->mcStepForward->isChecked());
    EXPECT_TRUE(window->Timer1->isActive());
    // The answer is taken in seconds and the timer runs in milliseconds, so 2 becomes 2000.
    EXPECT_EQ(window->Timer1->interval(), 2000);

    // No: the key is dropped and the window waits behind the wait dialog.
    prompts.Clear();
    prompts.Press(Prompts::No);
    Type("6");
    EXPECT_EQ(prompts.Texts(), QStringList{StopQuestion});
    EXPECT_EQ(station->CurrentRecord.RotationDegrees, 0);
    EXPECT_TRUE(station->StepForwardChecked);
    EXPECT_FALSE(window->isEnabled());
    EXPECT_TRUE(Wait()->isVisible());

    // The next tick steps and its display brings the window back.
    Navigation::AutoStepTick(*station);
    // The tick is called directly, so the test does not have to wait two seconds for the timer.
    EXPECT_EQ(station->CurrentRecordNumber, 2);
    EXPECT_TRUE(window->isEnabled());
    EXPECT_TRUE(window->windowTitle().endsWith(" - AutoStep On")) << window->windowTitle().toStdString();

    // Cancel on the wait dialog leads to the stop question of the next tick.
    Wait()->cmdCancel->click();
    // Pressing Cancel asks nothing by itself. The answer is queued for the question that the
    // following tick raises.
    prompts.Press(Prompts::Yes);
    Navigation::AutoStepTick(*station);
    EXPECT_FALSE(station->StepForwardChecked);
    EXPECT_FALSE(window->Timer1->isActive());
    EXPECT_FALSE(window->mcStepForward->isChecked());
    EXPECT_FALSE(Wait()->isVisible());
    EXPECT_TRUE(window->isEnabled());

    // Yes to the key's question stops auto step and runs the key.
    prompts.Type("3");
    window->mcStepBackward->trigger();
    // The forward item carries the check mark for both directions; what tells them apart is
    // AutoStepDirection, which is -1 for backward.
    EXPECT_TRUE(window->mcStepForward->isChecked());
    EXPECT_FALSE(window->mcStepBackward->isChecked());
    EXPECT_EQ(station->AutoStepDirection, -1);
    prompts.Clear();
    prompts.Press(Prompts::Yes);
    Type("6");
    EXPECT_EQ(prompts.Texts(), QStringList{StopQuestion});
    // The key is not lost this time: the turn is applied to the current record after auto step has
    // ended.
    EXPECT_EQ(station->CurrentRecord.RotationDegrees, 90);
    EXPECT_FALSE(window->Timer1->isActive());
    EXPECT_FALSE(window->windowTitle().endsWith(" - AutoStep On"));
}

TEST_F(Actions_, AnImageThatVanishesDuringAutoStepIsShownAsMissing) {
    Open();
    prompts.Type("1");
    window->mcStepForward->trigger();
    prompts.Clear();
    // Removed after the index was opened, so only the step to record 2 can notice it. The folder
    // belongs to this test alone, and no other test misses the file.
    QFile::remove(Image(2));
    Navigation::AutoStepTick(*station);
    EXPECT_EQ(station->CurrentRecordNumber, 2);
    EXPECT_EQ(window->Panel[0]->text(), "File not found: " + Image(2));
    // A missing image must not end the stepping: the next tick reaches record 3 and shows it
    // normally, without a message box in between.
    Navigation::AutoStepTick(*station);
    EXPECT_EQ(station->CurrentRecordNumber, 3);
    EXPECT_EQ(window->Panel[0]->text(), "File: " + Image(3));
    EXPECT_TRUE(prompts.records.empty());
}
