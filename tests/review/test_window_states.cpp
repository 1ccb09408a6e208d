// The main window always shows the record that is held, and offers only what
// the state allows: captions after jobs and state changes, the enabled states
// without an index, the exclusive menu groups.
#include "MainWindowTest.h"
#include "components/imageview/ImageView.h"
#include "components/pagemaker/PageMaker.h"
#include "fixtures/Fixtures.h"
#include "jobs/RangeAnswer.h"
#include "jobs/frmBatchSettings.h"
#include "review/Navigation.h"
#include "review/StartupCommands.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using fixtures::Record;

// Lets the test framework print a QString as quoted text when a comparison fails. It stands
// outside the unnamed namespace because the lookup searches the namespace of QString, the global
// one.
[[maybe_unused]] static void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

// An offscreen main window over an index of six small pages; record 6 has an
// enhanced image.
struct States_ : MainWindowTest {
    // The file name is part of the window title, so Caption has to change along with it.
    QString index = dir.filePath("job.idx");

    void SetUp() override {
        MainWindowTest::SetUp();
        window->show();
    }

    // Writes the index afresh, so a loop that calls this for each row starts from unturned
    // records, even after the row before changed or removed the file. `at` is the record shown
    // first.
    void Open(int32_t at = 1) {
        std::vector<IndexRecord> records;
        for (int n = 1; n <= 6; ++n) {
            Page(n, 240, 320, 4);
            records.push_back(n < 6 ? Record(QFile::encodeName(Image(n)))
                                    : Record(QFile::encodeName(Image(n)), 0, 0, 0, -1,
                                             QFile::encodeName(Image(n) + ".fix")));
        }
        // The enhanced image of record 6 is a copy of page 5. On a second Open the copy is already
        // there, and QFile::copy does not overwrite it.
        QFile::copy(Image(5), Image(6) + ".fix");
        fixtures::WriteIndex(index, records);
        Startup::OpenIndex(*station, *window, index, at);
        prompts.Clear();
    }
    QString Caption(int current) { return QString("Vantrel - job.idx - %1 of 6").arg(current); }
    // Has to be called before the job is triggered, as the dialog is answered while the trigger is
    // still running.
    void AnswerRange(const QString& start, const QString& end) { AnswerRangeDialog(prompts, start, end); }
    // Calls the tick by hand instead of waiting for a timer, so exactly one step has been made on
    // return: from record 1 to 2, or from 3 to 4. The typed 2 answers the prompt that the menu
    // item raises.
    void StartAutoStep() {
        prompts.Type("2");
        window->mcStepForward->trigger();
        Navigation::AutoStepTick(*station);
        ASSERT_TRUE(window->windowTitle().endsWith(" - AutoStep On")) << window->windowTitle().toStdString();
    }
    // The key code is 0, so just the text can tell the window which key was meant. sendEvent
    // delivers at once, and the effect can be checked on return.
    void Type(const QString& text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
        QApplication::sendEvent(window->Command2, &press);
    }
};

} // namespace

// A job that ends before the last record stops on the one after its range: 2 to 3 leaves record 4
// shown. A job up to record 6 has nothing beyond it to read and stays on 6. A shown record that
// has no turn gives 1 as the rotation of the view.
TEST_F(States_, CaptionShowsTheHeldRecordAfterEachJob) {
    // job, range -> record shown and held afterwards, rotation shown in view 0
    const struct {
        const char* job;
        QAction* frmMain::*action;
        const char* start;
        const char* end;
        int32_t shown;
        int16_t viewRotation;
    } table[] = {
        {"rotate all", &frmMain::mcBatchRotate_Right, "1", "6", 6, 90}, // the last record with its new turn
        {"rotate 2..3", &frmMain::mcBatchRotate_Right, "2", "3", 4, 1}, // one past: read, record 3 stored
        {"enhance all", &frmMain::mcEhanceCurrent, "1", "6", 6, 1},     // not "7 of 6"
        {"enhance 2..3", &frmMain::mcEhanceCurrent, "2", "3", 4, 1},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.job);
        // Reopened for each row, otherwise the turns of one job would add to those of the next.
        Open();
        AnswerRange(row.start, row.end);
        (window.get()->*row.action)->trigger();
        EXPECT_EQ(window->windowTitle(), Caption(row.shown));
        // The number, the held record, the panel and the view are checked one by one, since each
        // could be left behind on another record while the caption is right.
        EXPECT_EQ(station->CurrentRecordNumber, row.shown);
        EXPECT_EQ(station->HeldRecordNumber, row.shown);
        EXPECT_EQ(window->Panel[0]->text(), "File: " + Image(row.shown));
        EXPECT_EQ(window->ImageView1[0]->FileName(), Image(row.shown));
        EXPECT_EQ(window->ImageView1[0]->Rotation(), row.viewRotation);
        // A window left disabled after a job would accept no further input.
        EXPECT_TRUE(window->isEnabled());
    }
    // The last record a partial rotation turned is stored when the one after it is read for showing.
    Open();
    AnswerRange("2", "3");
    window->mcBatchRotate_Left->trigger();
    // Entry 2 is record 3, the last of the range. A left turn from 0 is stored as 270, not as -90.
    EXPECT_EQ(fixtures::ReadIndex(index)[2].RotationDegrees, 270);
}

TEST_F(States_, FailedReadsLeaveTheHeldRecordShown) {
    // A vanished index: the read fails after the number has moved on.
    const struct {
        const char* command;
        std::function<void(States_&)> run;
    } table[] = {
        {"Next", [](States_& t) { t.window->Command2->click(); }},
        {"Previous", [](States_& t) { t.window->Command3->click(); }},
        {"Goto",
         [](States_& t) {
             t.prompts.Type("5");
             t.window->Command7->click();
         }},
        {"auto step tick",
         [](States_& t) {
             // Auto step has to be started while the index still exists, because its first tick
             // reads a record. This row therefore removes the file itself, and the loop below
             // leaves that out.
             t.StartAutoStep();
             ASSERT_TRUE(QFile::remove(t.index));
             Navigation::AutoStepTick(*t.station);
         }},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.command);
        // Record 3 has neighbours on both sides, so Next and Previous each get as far as the read.
        // Opening also brings back the index that the row before removed.
        Open(3);
        const bool autoStep = std::string(row.command) == "auto step tick";
        if (!autoStep) {
            ASSERT_TRUE(QFile::remove(index));
        }
        // The tick in StartAutoStep moved on from 3 to 4 before the file was removed.
        const int32_t held = autoStep ? 4 : 3;
        row.run(*this);
        // Stops the test here if nothing was reported, because back() on an empty list is
        // undefined.
        ASSERT_FALSE(prompts.records.empty());
        EXPECT_EQ(prompts.records.back().title, "System Error");
        // 53 is the number a SystemError carries when the index file is not found.
        EXPECT_TRUE(prompts.records.back().text.contains("53")) << prompts.Texts().join("|").toStdString();
        // The number had already moved to the target when the read failed, so it has to be set
        // back to the record still held.
        EXPECT_EQ(station->CurrentRecordNumber, held);
        EXPECT_EQ(station->HeldRecordNumber, held);
        EXPECT_EQ(window->windowTitle(), Caption(held));
        EXPECT_EQ(window->ImageView1[0]->FileName(), Image(held));
    }
}

TEST_F(States_, StoppingAutoStepTakesItOutOfTheCaption) {
    const struct {
        const char* way;
        std::function<void(States_&)> stop;
    } table[] = {
        {"the menu", [](States_& t) { t.window->mcStepForward->trigger(); }},
        {"the mark button", [](States_& t) { t.window->cmdMarkRedo->click(); }},
        {"a key that does nothing", [](States_& t) { t.Type("5"); }},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.way);
        Open();
        StartAutoStep();
        // Removes the prompt from starting auto step, so the list compared below holds the stop
        // question alone.
        prompts.Clear();
        prompts.Press(Prompts::Yes);
        row.stop(*this);
        EXPECT_EQ(prompts.Texts(), QStringList{"Do you wish to stop Auto Step?"});
        EXPECT_FALSE(station->StepForwardChecked);
        // The one tick led from record 1 to 2, and stopping must not move any further.
        EXPECT_EQ(window->windowTitle(), Caption(2));
    }
    // Kept running, the caption says so.
    Open();
    StartAutoStep();
    prompts.Press(Prompts::No);
    window->mcStepForward->trigger();
    EXPECT_EQ(window->windowTitle(), Caption(2) + " - AutoStep On");
    // Ends auto step again, so it is not left running when the window is torn down.
    prompts.Press(Prompts::Yes);
    window->mcStepForward->trigger();
}

TEST_F(States_, FixedImageModeShowsTheHeldRecordsEnhancedImageAtOnce) {
    Open(6);
    // Page 1 is planted in the second view, so a mode change that merely uncovers the view,
    // without loading the held record's image, is caught.
    window->ImageView1[1]->SetFileName("\"" + Image(1) + "\""); // left over from another record
    window->mcFixed[1]->trigger();
    EXPECT_TRUE(window->ImageView1[1]->isVisibleTo(window.get()));
    EXPECT_EQ(window->ImageView1[1]->FileName(), Image(6) + ".fix");
    // A record without an enhanced image has none to show beside it.
    window->mcFixed[0]->trigger();
    prompts.Type("2");
    // Goes to record 2, which has no enhanced image, while the single view is on. The switch to
    // mode 2 then has to decide for itself that the second view stays hidden.
    window->Command7->click();
    window->mcFixed[2]->trigger();
    EXPECT_FALSE(window->ImageView1[1]->isVisibleTo(window.get()));
}

TEST_F(States_, WithoutAnIndexNothingThatNeedsARecordCanStart) {
    QWidget* const buttons[] = {window->Command2,     window->Command3,    window->Command4,
                                window->Command5,     window->Command6,    window->Command7,
                                window->Command8,     window->cmdMarkRedo, window->cmdDeleteFile,
                                window->mcEnhanceFile};
    // mcCloseIndex is listed here as needing a record, while mcClose, which closes the index
    // below, has to stay available without one.
    QAction* const actions[] = {window->mcRescan,           window->mcPrintImage,
                                window->mcPrintEnhanced,    window->mcEMail,
                                window->mcCopyToFloppy,     window->mcBatchRotate_Left,
                                window->mcBatchRotate_Flip, window->mcBatchRotate_Right,
                                window->mcEhanceCurrent,    window->mcEnhanceLoad,
                                window->mcEnhanceCusom,     window->mcSort_Filename,
                                window->mcSort_Filesize,    window->mcProcessImage,
                                window->mcCloseIndex,       window->mcRemoveFixed,
                                window->mcRemoveBlanks,     window->mcReplaceWithFixed,
                                window->mcStepForward,      window->mcStepBackward};
    // Checks both lists against one expected state, then the items that must be enabled in either
    // case. `when` tells in a failure which stage was reached.
    auto expectEnabled = [&](bool enabled, const char* when) {
        for (QWidget* b : buttons)
            EXPECT_EQ(b->isEnabled(), enabled) << when << ": " << b->objectName().toStdString();
        for (QAction* a : actions)
            EXPECT_EQ(a->isEnabled(), enabled) << when << ": " << a->objectName().toStdString();
        // What needs no record stays available.
        for (QAction* a : {window->cmLoad, window->mcClose, window->mcSelectScanner, window->mnuCreateIndex,
                           window->mcDelay, window->mcViewFilter[3], window->mcFixed[1]})
            EXPECT_TRUE(a->isEnabled()) << when << ": " << a->objectName().toStdString();
        EXPECT_TRUE(window->Command1->isEnabled()) << when;
    };
    expectEnabled(false, "before any index");

    // Record 6 is the one with an enhanced image; on it the complete lists are expected to be
    // enabled.
    Open(6);
    expectEnabled(true, "index open on an enhanced record");
    EXPECT_TRUE(window->Panel[1]->text().endsWith(" kbytes")) << window->Panel[1]->text().toStdString();

    window->mcClose->trigger();
    expectEnabled(false, "after Close Index");
    EXPECT_EQ(window->windowTitle(), "Vantrel - No Index Loaded");
    EXPECT_EQ(window->Panel[0]->text(),
              "No index loaded. Please choose Load from the File menu to open one.");
    // The panels must fall back to their empty values and not keep the figures of record 6.
    EXPECT_EQ(window->Panel[1]->text(), "0.0");
    EXPECT_EQ(window->Panel[2]->text(), "0");
    // Keys do nothing either: no question, no record, no message.
    prompts.Clear();
    for (const char* key : {"2", "8", "6", "r", ".", "g", "e"})
        Type(key);
    EXPECT_TRUE(prompts.records.empty()) << prompts.Texts().join("|").toStdString();
    // 0 stands for no current record; the keys must not have moved it.
    EXPECT_EQ(station->CurrentRecordNumber, 0);
    EXPECT_TRUE(window->isEnabled());

    // A running auto step can still be stopped after its index was closed.
    Open();
    StartAutoStep();
    window->mcClose->trigger();
    // This action is in the list that is disabled without an index. It is exempt while auto step
    // runs, because it is also the way to stop it.
    EXPECT_TRUE(window->mcStepForward->isEnabled());
    prompts.Press(Prompts::Yes);
    window->mcStepForward->trigger();
    // With auto step stopped the exception ends, and the missing index disables the action again.
    EXPECT_FALSE(window->mcStepForward->isEnabled());
}

TEST_F(States_, ViewFiltersAndFixedImageModesAreExclusiveGroups) {
    const struct {
        QActionGroup* group;
        std::vector<QAction*> items;
        int checkedAtStart;
    } groups[] = {
        {window->mcViewFilter[0]->actionGroup(),
         {window->mcViewFilter.begin(), window->mcViewFilter.end()},
         0},
        {window->mcFixed[0]->actionGroup(), {window->mcFixed.begin(), window->mcFixed.end()}, 0},
    };
    for (const auto& g : groups) {
        ASSERT_NE(g.group, nullptr);
        EXPECT_EQ(g.group->exclusionPolicy(), QActionGroup::ExclusionPolicy::Exclusive);
        // Compares the order too, so the group has to hold exactly these items in the order of the
        // array.
        EXPECT_EQ(g.group->actions(), QList<QAction*>(g.items.begin(), g.items.end()));
        EXPECT_EQ(g.group->checkedAction(), g.items[size_t(g.checkedAtStart)]);
        for (size_t i = 0; i < g.items.size(); ++i) {
            // Triggering the checked item again must not uncheck it, which would leave the group
            // with no choice at all.
            g.items[i]->trigger();
            g.items[i]->trigger(); // chosen again, it keeps its mark
            for (size_t j = 0; j < g.items.size(); ++j)
                EXPECT_EQ(g.items[j]->isChecked(), i == j) << g.items[i]->text().toStdString();
        }
    }
    // The last item of each group was triggered last, so the station has to hold the values of
    // those two.
    EXPECT_EQ(station->ViewFilter, 6);
    EXPECT_EQ(station->FixedImageMode, 2);
}
