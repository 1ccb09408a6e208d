/*
 * Steps through small index files in a temporary folder and checks which record the station ends
 * on, which prompts appeared and which bytes remain in the file. Open puts an index in place,
 * ChooseViewFilter or StartAutoStep sets the mode, and Next, Previous, Goto or AutoStepTick then
 * moves the station. Scripted answers must be queued before the command that asks for them. The
 * search reaches the wait dialog and the yield counter through the station, so a test can cancel
 * or break it at one exact record.
 */
#include "fixtures/Fixtures.h"
#include "platform/Clock.h"
#include "platform/Events.h"
#include "platform/ScriptedPrompts.h"
#include "review/Navigation.h"
#include "store/Station.h"
#include "support/frmWaitDialog.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using fixtures::Record;

namespace {
const QString NoMore = "There are no more files that match your view options in this direction.";
const QString StopQuestion = "Do you wish to stop Auto Step?";

// Eight records with known flags (deleted, marked, enhanced):
//   1 -  2 D  3 M  4 E  5 (Deleted = 1)  6 D M  7 M E  8 -
// A stored 1 is neither true (-1) nor false (0).
std::vector<IndexRecord> FlaggedRecords(const QTemporaryDir& dir) {
    // Position i belongs to record i + 1: d[4] = 1 is the odd Deleted value of record 5, and d[5]
    // = m[5] = -1 makes record 6 both deleted and marked.
    const int16_t d[8] = {0, -1, 0, 0, 1, -1, 0, 0};
    const int16_t m[8] = {0, 0, -1, 0, 0, -1, -1, 0};
    const int16_t e[8] = {0, 0, 0, -1, 0, 0, -1, 0};
    std::vector<IndexRecord> out;
    for (int i = 0; i < 8; ++i)
        out.push_back(
            Record(QFile::encodeName(dir.filePath(QString("P%1.TIF").arg(i + 1))), 0, d[i], m[i], e[i]));
    return out;
}

// A station without a window over a temporary index, with Timer1 and the
// wait dialog as the main window would provide them.
struct Navigation_ : ::testing::Test {
    // Members are built in this order, and station is constructed from the folder, prompts, events
    // and clock declared above it, so it has to stay below them.
    QTemporaryDir dir;
    ScriptedPrompts prompts;
    ScriptedEvents events;
    FakeClock clock;
    Station station{prompts, events, clock, dir.path(), dir.filePath("registry.reg").toStdString()};
    QTimer timer;
    std::unique_ptr<frmWaitDialog> wait;
    QString index = dir.filePath("job.idx");

    void SetUp() override {
        station.YieldIntervalMs = 0; // a yield after every record, so Cancel can come at an exact step
        station.Timer1 = &timer;
        wait = std::make_unique<frmWaitDialog>(QString());
        station.WaitDialog = wait.get();
    }
    // Replaces the open index and loads the given record. The record state is cleared before the
    // file is written, because moving to another record writes the held one back, and one left
    // from an earlier case must not land in the new file. Pass 0 for an index without records.
    void Open(const std::vector<IndexRecord>& records, int32_t at = 1) {
        station.ClearRecordState();
        fixtures::WriteIndex(index, records);
        station.OpenIndexPath = index;
        station.RecordCount = Station::CountRecords(index);
        station.LoadRecord(at);
    }
    // Starts stepping through the menu command with a delay of one second, forward for 1 and
    // backward for -1. Stepping must be off beforehand, or the menu asks the stop question instead
    // of the delay. The log is cleared so that tests see only later prompts.
    void StartAutoStep(int direction) {
        prompts.Type("1");
        Navigation::AutoStepMenu(station, direction);
        ASSERT_TRUE(station.StepForwardChecked);
        prompts.Clear();
    }
};
} // namespace

// Gives all three flags the same value and asks each filter about it. For 1 and -2 both filters of
// a pair, such as OnlyDeleted and NotDeleted, say no, so a plain test for nonzero would fail here.
TEST(RecordMatchesView, FlagsCountOnlyAsExactlyMinusOneOrZero) {
    using namespace Navigation;
    const int16_t values[] = {-1, 0, 1, -2};
    for (int16_t v : values) {
        SCOPED_TRACE(v);
        IndexRecord r;
        r.Deleted = r.Enhanced = r.MarkedForRescan = v;
        EXPECT_TRUE(RecordMatchesView(r, AllFiles));
        EXPECT_EQ(RecordMatchesView(r, OnlyDeleted), v == -1);
        EXPECT_EQ(RecordMatchesView(r, NotDeleted), v == 0);
        EXPECT_EQ(RecordMatchesView(r, WithEnhancements), v == -1);
        EXPECT_EQ(RecordMatchesView(r, WithoutEnhancements), v == 0);
        EXPECT_EQ(RecordMatchesView(r, OnlyMarked), v == -1);
        EXPECT_EQ(RecordMatchesView(r, NotMarked), v == 0);
    }
    // Each filter looks at its own flag only.
    IndexRecord marked;
    marked.MarkedForRescan = -1;
    EXPECT_TRUE(RecordMatchesView(marked, NotDeleted));
    EXPECT_TRUE(RecordMatchesView(marked, WithoutEnhancements));
    EXPECT_FALSE(RecordMatchesView(marked, NotMarked));
}

// Walks the eight records in both directions under each filter. Record 5, whose Deleted is 1,
// belongs to neither the deleted nor the not deleted list.
TEST_F(Navigation_, NextAndPreviousVisitExactlyTheMatchingRecordsUnderEachFilter) {
    const struct {
        int filter;
        std::vector<int32_t> matches;
    } cases[] = {
        {Navigation::AllFiles, {1, 2, 3, 4, 5, 6, 7, 8}},
        {Navigation::OnlyDeleted, {2, 6}},
        {Navigation::NotDeleted, {1, 3, 4, 7, 8}},
        {Navigation::WithEnhancements, {4, 7}},
        {Navigation::WithoutEnhancements, {1, 2, 3, 5, 6, 8}},
        {Navigation::OnlyMarked, {3, 6, 7}},
        {Navigation::NotMarked, {1, 2, 4, 5, 8}},
    };
    const std::vector<IndexRecord> records = FlaggedRecords(dir);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        Open(records, 1);
        const QByteArray before = fixtures::ReadBytes(index);
        Navigation::ChooseViewFilter(station, c.filter);

        // Forward from record 1: every match after it, then the end.
        std::vector<int32_t> expected;
        // Next looks only behind the current record, so record 1 is left out even when it matches.
        // For NotDeleted this leaves 3, 4, 7 and 8.
        for (int32_t n : c.matches)
            if (n > 1)
                expected.push_back(n);
        std::vector<int32_t> visited;
        for (size_t i = 0; i < expected.size(); ++i) {
            Navigation::Next(station);
            visited.push_back(station.CurrentRecordNumber);
        }
        EXPECT_EQ(visited, expected);
        EXPECT_TRUE(prompts.records.empty()) << prompts.Texts().join("|").toStdString();
        const int32_t last = station.CurrentRecordNumber;
        // This is one step more than there are matches. Under OnlyDeleted the search passes 7 and
        // 8, finds nothing, reports it and returns to 6. Under NotDeleted the station already
        // stands on 8, which matches, so it stays there silently.
        Navigation::Next(station);
        EXPECT_EQ(station.CurrentRecordNumber, last);
        // On the last record itself a match shows again without a message.
        EXPECT_EQ(prompts.Texts(), c.matches.back() == 8 ? QStringList{} : QStringList{NoMore});
        prompts.Clear();

        // Backward from record 8: every match before it, then the start.
        station.LoadRecord(8);
        expected.clear();
        for (auto it = c.matches.rbegin(); it != c.matches.rend(); ++it)
            if (*it < 8)
                expected.push_back(*it);
        visited.clear();
        for (size_t i = 0; i < expected.size(); ++i) {
            Navigation::Previous(station);
            visited.push_back(station.CurrentRecordNumber);
        }
        EXPECT_EQ(visited, expected);
        const int32_t first = station.CurrentRecordNumber;
        Navigation::Previous(station);
        EXPECT_EQ(station.CurrentRecordNumber, first);
        EXPECT_EQ(prompts.Texts(), c.matches.front() == 1 ? QStringList{} : QStringList{NoMore});
        prompts.Clear();

        // Searching writes every record back as it was read.
        station.LoadRecord(1);
        // Loading record 1 has released the record held last, so the comparison covers its
        // write-back too.
        EXPECT_EQ(fixtures::ReadBytes(index), before);
    }
}

TEST_F(Navigation_, ChoosingAFilterMovesNothingAndAnUnmatchedStartIsShownAgain) {
    Open(FlaggedRecords(dir), 8);
    Navigation::ChooseViewFilter(station, Navigation::OnlyDeleted);
    EXPECT_EQ(station.ViewFilter, Navigation::OnlyDeleted);
    EXPECT_EQ(station.CurrentRecordNumber, 8);
    EXPECT_EQ(events.Yields, 0);
    Navigation::Next(station); // record 8 is not deleted, and nothing follows it
    EXPECT_EQ(prompts.Texts(), QStringList{NoMore});
    EXPECT_EQ(station.CurrentRecordNumber, 8);
    EXPECT_EQ(station.HeldRecordNumber, 8);
}

// Cancel leaves the station on the record the search has reached, whereas running out of records
// takes it back to where it started. The second search therefore ends on 12 again.
TEST_F(Navigation_, CancelStopsTheSearchWhereItIsAndTheNextSearchRunsNormally) {
    std::vector<IndexRecord> records;
    for (int i = 1; i <= 50; ++i)
        records.push_back(Record(QFile::encodeName(dir.filePath(QString("P%1.TIF").arg(i)))));
    Open(records, 1);
    Navigation::ChooseViewFilter(station, Navigation::OnlyMarked); // nothing is marked
    QStringList captions;
    // The callback gets the running number of the yield. Yield 1 comes with record 2 in the title
    // and yield 10 with record 11; the click takes effect after the search has moved on to 12.
    events.OnYield = [&](long n) {
        captions << wait->windowTitle();
        if (n == 10)
            wait->cmdCancel->click();
    };
    Navigation::Next(station);
    EXPECT_EQ(prompts.Texts(), QStringList{"User canceled search."});
    EXPECT_EQ(prompts.records[0].title, "Vantrel");
    EXPECT_EQ(station.CurrentRecordNumber, 12); // 2, then ten steps with a yield each
    EXPECT_EQ(events.Yields, 10);
    EXPECT_EQ(captions.front(), "Please Wait... [2]");
    EXPECT_EQ(captions.back(), "Please Wait... [11]");
    // The flag must be down again, or it would cancel the next search as well.
    EXPECT_FALSE(wait->Canceled);

    prompts.Clear();
    events.OnYield = nullptr;
    Navigation::Next(station);
    EXPECT_EQ(prompts.Texts(), QStringList{NoMore});
    EXPECT_EQ(station.CurrentRecordNumber, 12);
    // The last yield comes before the step to record 50, so the title stops at 49.
    EXPECT_EQ(wait->windowTitle(), "Please Wait... [49]");
    EXPECT_FALSE(station.CommandBusy);
}

// Blanks before the number and text after it do not matter, and halves go to the even neighbour:
// 3.5 gives 4 and 2.5 gives 2. 8.5 is refused although it would round to 8, so the upper limit
// applies to the number before rounding.
TEST_F(Navigation_, GotoTakesTheLeadingNumberRoundedAndIgnoresTheFilter) {
    const struct {
        const char* answer;
        int32_t record; // 0: the not-found message
    } cases[] = {
        {"3", 3}, {"8", 8},   {"3.5", 4}, {"2.5", 2}, {" 7 apples", 7}, {"1", 1},   {"0", 0},
        {"", 0},  {"abc", 0}, {"-3", 0},  {"1e9", 0}, {"9", 0},         {"8.5", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        // No answer in the table leads to record 5, so both a missing move and an unwanted one
        // after a refusal are noticed.
        Open(FlaggedRecords(dir), 5);
        Navigation::ChooseViewFilter(station, Navigation::OnlyDeleted);
        prompts.Clear();
        prompts.Type(c.answer);
        Navigation::Goto(station);
        ASSERT_GE(prompts.records.size(), 1u);
        EXPECT_EQ(prompts.records[0].kind, "InputBox");
        EXPECT_EQ(prompts.records[0].text, "Record number to move to.");
        EXPECT_EQ(prompts.records[0].title, "Locate Record");
        EXPECT_EQ(prompts.records[0].proposed, "1");
        if (c.record) {
            EXPECT_EQ(prompts.records.size(), 1u);
            EXPECT_EQ(station.CurrentRecordNumber, c.record);
            EXPECT_EQ(station.HeldRecordNumber, c.record);
        } else {
            ASSERT_EQ(prompts.records.size(), 2u);
            EXPECT_EQ(prompts.records[1].text,
                      "The record you wish to move to is not found in this index.  Please try again.");
            EXPECT_EQ(prompts.records[1].title, "Vantrel");
            EXPECT_EQ(station.CurrentRecordNumber, 5);
        }
    }
    prompts.Clear();
    prompts.CancelInput();
    Navigation::Goto(station);
    EXPECT_EQ(prompts.records.back().text,
              "The record you wish to move to is not found in this index.  Please try again.");
}

// The limits apply to the seconds as entered: 1.5 is accepted and becomes 1500 ms, while 0.5 and
// 100 are refused. Cancel and answers without a number end in the same error message, with the
// timer left off.
TEST_F(Navigation_, AutoStepMenuAcceptsOneToNinetyNineSeconds) {
    const struct {
        const char* answer; // nullptr: Cancel
        int direction;
        int interval; // 0: the error message
    } cases[] = {
        {"2", 1, 2000}, {"1", -1, 1000}, {"99", 1, 99000}, {"1.5", -1, 1500}, {"0.5", 1, 0},
        {"100", 1, 0},  {"x", 1, 0},     {"", -1, 0},      {"-2", 1, 0},      {nullptr, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer ? c.answer : "Cancel");
        // Both the flag and the timer are reset by hand, since a case that succeeded leaves
        // stepping on and the menu would then ask whether to stop it.
        station.StepForwardChecked = false;
        timer.stop();
        prompts.Clear();
        c.answer ? prompts.Type(c.answer) : prompts.CancelInput();
        Navigation::AutoStepMenu(station, c.direction);
        ASSERT_GE(prompts.records.size(), 1u);
        EXPECT_EQ(prompts.records[0].text, "Enter stepping delay in seconds.");
        EXPECT_EQ(prompts.records[0].title, "Auto Stepping");
        EXPECT_EQ(prompts.records[0].proposed, "2");
        if (c.interval) {
            EXPECT_EQ(prompts.records.size(), 1u);
            EXPECT_TRUE(station.StepForwardChecked);
            EXPECT_TRUE(timer.isActive());
            EXPECT_EQ(timer.interval(), c.interval);
            EXPECT_EQ(station.AutoStepDirection, c.direction);
        } else {
            ASSERT_EQ(prompts.records.size(), 2u);
            EXPECT_EQ(prompts.records[1].text, "You have to use a number between 1 and 99 for this tool.");
            EXPECT_EQ(prompts.records[1].title, "AutoStep - Error");
            EXPECT_FALSE(station.StepForwardChecked);
            EXPECT_FALSE(timer.isActive());
        }
    }
}

// Menu items and manual commands share one stop question. No leaves flag, timer and direction as
// they were and drops the command that asked. Yes ends the stepping and the same call carries on,
// so Previous still moves from 3 to 2.
TEST_F(Navigation_, RunningAutoStepIsStoppedOnlyByAnAnswerOtherThanNo) {
    Open(FlaggedRecords(dir), 3);
    StartAutoStep(1);
    // Either menu item asks; No keeps it running.
    prompts.Press(Prompts::No);
    Navigation::AutoStepMenu(station, -1);
    EXPECT_EQ(prompts.Texts(), QStringList{StopQuestion});
    EXPECT_TRUE(station.StepForwardChecked);
    EXPECT_TRUE(timer.isActive());
    EXPECT_EQ(station.AutoStepDirection, 1);

    // A manual command asks too; No stops the command before it moves.
    prompts.Clear();
    prompts.Press(Prompts::No);
    Navigation::Next(station);
    EXPECT_EQ(prompts.Texts(), QStringList{StopQuestion});
    EXPECT_EQ(station.CurrentRecordNumber, 3);
    EXPECT_TRUE(timer.isActive());

    prompts.Clear();
    prompts.Press(Prompts::Yes);
    Navigation::Previous(station);
    EXPECT_EQ(prompts.Texts(), QStringList{StopQuestion});
    EXPECT_FALSE(station.StepForwardChecked);
    EXPECT_FALSE(timer.isActive());
    EXPECT_EQ(station.CurrentRecordNumber, 2);

    // Off, the question is not asked and the command runs.
    prompts.Clear();
    EXPECT_FALSE(Navigation::ConfirmStopAutoStep(station));
    EXPECT_TRUE(prompts.records.empty());
}

// Reaching an end does not switch stepping off; later ticks search again. With OnlyMarked from
// record 1 the ticks give 3, 6 and 7, and the two after that find nothing, each with its own
// message. With AllFiles the end record itself matches and is shown again without one.
TEST_F(Navigation_, TickStepsInItsDirectionAndStaysOnAtTheEnds) {
    const struct {
        int direction;
        int filter;
        int32_t start;
        std::vector<int32_t> ticks;
        int messages; // "no more files" over all ticks
    } cases[] = {
        {1, Navigation::AllFiles, 6, {7, 8, 8, 8}, 0},      {-1, Navigation::AllFiles, 3, {2, 1, 1}, 0},
        {1, Navigation::OnlyMarked, 1, {3, 6, 7, 7, 7}, 2}, {-1, Navigation::OnlyDeleted, 8, {6, 2, 2}, 1},
        {-1, Navigation::WithEnhancements, 1, {1, 1}, 2}, // record 1 does not match
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.direction << "/" << c.filter);
        Open(FlaggedRecords(dir), c.start);
        Navigation::ChooseViewFilter(station, c.filter);
        StartAutoStep(c.direction);
        std::vector<int32_t> seen;
        for (size_t i = 0; i < c.ticks.size(); ++i) {
            Navigation::AutoStepTick(station);
            seen.push_back(station.CurrentRecordNumber);
        }
        EXPECT_EQ(seen, c.ticks);
        EXPECT_EQ(prompts.Texts(), QStringList(c.messages, NoMore));
        EXPECT_TRUE(station.StepForwardChecked);
        EXPECT_TRUE(timer.isActive());
        EXPECT_FALSE(station.CommandBusy);
        // The next case needs stepping off before StartAutoStep can set its own direction.
        Navigation::ConfirmStopAutoStep(station);
    }
}

TEST_F(Navigation_, TickDoesNothingWhenOffOrWhileACommandRuns) {
    Open(FlaggedRecords(dir), 2);
    Navigation::AutoStepTick(station);
    EXPECT_EQ(station.CurrentRecordNumber, 2);
    StartAutoStep(1);
    // Stands for a command still in progress, as when the timer fires while a search yields. The
    // blocked tick is dropped and not made up for: once the flag is down, the next tick moves a
    // single record, from 2 to 3.
    station.CommandBusy = true;
    Navigation::AutoStepTick(station);
    EXPECT_EQ(station.CurrentRecordNumber, 2);
    station.CommandBusy = false;
    Navigation::AutoStepTick(station);
    EXPECT_EQ(station.CurrentRecordNumber, 3);
}

// A Cancel clicked between ticks is picked up by the next tick, which turns it into the stop
// question. The station moves to 2 under either answer; the answer decides whether stepping and
// the dialog stay. Canceled is cleared even after No, so one click does not ask twice.
TEST_F(Navigation_, CancelDuringTicksAsksToStop) {
    for (Prompts::Answer answer : {Prompts::No, Prompts::Yes}) {
        SCOPED_TRACE(answer);
        Open(FlaggedRecords(dir), 1);
        StartAutoStep(1);
        wait->show();
        wait->cmdCancel->click();
        prompts.Press(answer);
        Navigation::AutoStepTick(station);
        EXPECT_EQ(prompts.Texts(), QStringList{StopQuestion});
        EXPECT_FALSE(wait->Canceled);
        EXPECT_EQ(station.StepForwardChecked, answer == Prompts::No);
        EXPECT_EQ(timer.isActive(), answer == Prompts::No);
        EXPECT_EQ(wait->isVisible(), answer == Prompts::No);
        EXPECT_EQ(station.CurrentRecordNumber, 2);
        prompts.Clear();
        Navigation::ConfirmStopAutoStep(station);
    }
}

TEST_F(Navigation_, EmptyOrMissingIndexesAreHandledWithoutWritingAnything) {
    // No index open: only shown again, nothing read, no message.
    for (int filter : {Navigation::AllFiles, Navigation::OnlyDeleted}) {
        Navigation::ChooseViewFilter(station, filter);
        Navigation::Next(station);
        Navigation::Previous(station);
    }
    EXPECT_TRUE(prompts.records.empty());
    EXPECT_EQ(station.CurrentRecordNumber, 0);

    // An index with zero records.
    Open({}, 0);
    EXPECT_EQ(station.RecordCount, 0);
    Navigation::ChooseViewFilter(station, Navigation::OnlyMarked);
    Navigation::Next(station);
    Navigation::Previous(station);
    // An open index without records reports the missing match in each direction, unlike the case
    // above where no index is open.
    EXPECT_EQ(prompts.Texts(), QStringList({NoMore, NoMore}));
    prompts.Clear();
    prompts.Type("1");
    Navigation::Goto(station);
    EXPECT_EQ(prompts.Texts().last(),
              "The record you wish to move to is not found in this index.  Please try again.");
    StartAutoStep(1);
    Navigation::AutoStepTick(station);
    // With no record held, this change has no place in the file. Writing it anyway would make the
    // empty index grow.
    station.CurrentRecord.RotationDegrees = 90;
    station.LoadRecord(0);
    EXPECT_EQ(fixtures::ReadBytes(index).size(), 0);
    EXPECT_EQ(station.HeldRecordNumber, 0);
}

TEST_F(Navigation_, AnIndexThatVanishesDuringASearchIsReportedOnce) {
    std::vector<IndexRecord> records(20, Record("/nowhere/P.TIF"));
    Open(records, 1);
    Navigation::ChooseViewFilter(station, Navigation::OnlyDeleted);
    // The file is still there when the search begins and disappears while it is under way, so a
    // later read is what fails.
    events.OnYield = [&](long n) {
        if (n == 3)
            QFile::remove(index);
    };
    Navigation::Next(station);
    ASSERT_EQ(prompts.records.size(), 1u);
    EXPECT_EQ(prompts.records[0].title, "System Error");
    EXPECT_TRUE(prompts.records[0].text.contains("Err Number  : 53"))
        << prompts.records[0].text.toStdString();
    EXPECT_FALSE(station.CommandBusy);

    // The tick reports it once and stops stepping.
    fixtures::WriteIndex(index, records);
    station.LoadRecord(1);
    StartAutoStep(1);
    QFile::remove(index);
    Navigation::AutoStepTick(station);
    // The first tick has met the missing file and turned stepping off, so this one returns without
    // a second message.
    Navigation::AutoStepTick(station);
    EXPECT_EQ(prompts.records.size(), 1u);
    EXPECT_FALSE(station.StepForwardChecked);
    EXPECT_FALSE(timer.isActive());
}
