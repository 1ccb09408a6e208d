/*
 * Runs the batch rotation with scripted range dialogs and compares the index file, the messages
 * and the progress dialog with what is expected. A test opens a small index, queues the answer to
 * the range dialog, starts the job and reads the rotations back from the file. The yield handler
 * is the way into a running job: it reads the progress dialog, presses Cancel or shortens the
 * index. The job works on the records alone, so the image paths need not lead to real files. The
 * last test starts the jobs from the menu of a main window.
 */
#include "app/frmMain.h"
#include "indexing/SortCommands.h"
#include "jobs/BatchFixture.h"
#include "jobs/ProgressBar.h"
#include "jobs/frmStatusDialog.h"
#include "review/BatchRotate.h"
#include "review/StartupCommands.h"

#include <QAction>
#include <QLabel>

using fixtures::Record;

namespace {
// Reads the file only. A change still pending in the held record is not seen, which is why several
// tests load another record before they call this.
std::vector<int16_t> Rotations(const QString& path) {
    std::vector<int16_t> out;
    for (const IndexRecord& r : fixtures::ReadIndex(path))
        out.push_back(r.RotationDegrees);
    return out;
}
// Gives a reference without checking for null, so it may be used only while the progress dialog
// exists.
frmStatusDialog& Progress(Station& s) {
    return *qobject_cast<frmStatusDialog*>(s.StatusDialog.data());
}
} // namespace

using BatchRotateJob = BatchTest;

TEST_F(BatchRotateJob, EachCommandTurnsEveryRecordByItsRow) {
    const struct {
        int turn;
        const char* title;
        // The expected results for records that start at 0, 90, 180 and 270, in this order. Left
        // takes 0 to 270, and Right takes 270 to 360, which is 0.
        std::vector<int16_t> from0_90_180_270;
    } table[] = {
        {BatchRotate::Left, "Batch Rotate - Left 90°", {270, 0, 90, 180}},
        {BatchRotate::Flip, "Batch Rotate - Rotate 180°", {180, 270, 0, 90}},
        {BatchRotate::Right, "Batch Rotate - Right 90°", {90, 180, 270, 0}},
    };
    for (const auto& row : table) {
        // Records 2 to 4 are deleted, marked and enhanced in turn. They have to be turned like the
        // first, and those fields must survive the job.
        Open({Record("/s/P1.TIF", 0), Record("/s/P2.TIF", 90, -1), Record("/s/P3.TIF", 180, 0, -1),
              Record("/s/P4.TIF", 270, 0, 0, -1, "/s/P4.TIF.fix")});
        prompts.Clear();
        QString proposedStart, proposedEnd;
        // Notes the proposed range before OK is pressed, since the dialog is gone once the job
        // goes on.
        prompts.OnModal([&](QDialog& d) {
            auto& range = static_cast<frmBatchSettings&>(d);
            proposedStart = range.txtStartingIndex->text();
            proposedEnd = range.txtEndingIndex->text();
            range.OKButton->click();
            return d.result();
        });
        QStringList seen;
        // Set back so that n is 1 at the first yield of this row and not only in the first row.
        events.Yields = 0;
        events.OnYield = [&](long n) {
            // Taken at each yield, not just the first, so the progress dialog has to exist
            // whenever the job yields.
            frmStatusDialog& d = Progress(*station);
            if (n == 1)
                seen << d.lblDoing->text() << d.lblFile->text() << d.lblTimeTook->text()
                     << d.lblEstTime->text()
                     << QString("%1..%2 at %3")
                            .arg(d.ProgressBar1->Min())
                            .arg(d.ProgressBar1->Max())
                            .arg(d.ProgressBar1->Value());
        };
        BatchRotate::Run(*station, row.turn);
        events.OnYield = nullptr;

        EXPECT_EQ(proposedStart, "1");
        EXPECT_EQ(proposedEnd, "4");
        // Both time labels are still empty at the first yield. The bar counts in record numbers,
        // from 1 to 4, and not in percent.
        EXPECT_EQ(seen, (QStringList{QString::fromUtf8(row.title), "/s/P1.TIF", "", "", "1..4 at 1"}));
        // The one prompt is the range dialog.
        EXPECT_EQ(prompts.records.size(), 1u) << "no message at the end";
        EXPECT_TRUE(station->StatusDialog.isNull()) << "the progress dialog is unloaded";
        // The last record stays held with its new rotation, and is already
        // stored: the job's end writes it back.
        EXPECT_EQ(station->CurrentRecordNumber, 4);
        EXPECT_EQ(station->HeldRecordNumber, 4);
        EXPECT_EQ(station->CurrentRecord.RotationDegrees, row.from0_90_180_270[3]);
        EXPECT_EQ(Rotations(index), row.from0_90_180_270);
        // Nothing but the rotation changes.
        const auto after = fixtures::ReadIndex(index);
        EXPECT_EQ(after[1].Deleted, -1);
        EXPECT_EQ(after[2].MarkedForRescan, -1);
        EXPECT_EQ(IndexRecord::Trimmed(after[3].EnhancedPath), "/s/P4.TIF.fix");
    }
}

// Limits outside the index are pulled in: -5 to 99999999999, a number too large for 32 bits,
// covers records 1 to 5. A range of 9 to 12 lies wholly behind the end and changes nothing.
TEST_F(BatchRotateJob, RangesAreClampedToTheIndex) {
    const struct {
        const char* start;
        const char* end;
        std::vector<int16_t> rotations;
        // The job ends on the record after the range, but not past the last one: 2 to 3 ends on 4,
        // while 5 to 5 stays on 5. With nothing to do, record 1 stays current.
        int32_t currentAfter;
    } table[] = {
        {"2", "3", {0, 90, 90, 0, 0}, 4}, {"-5", "99999999999", {90, 90, 90, 90, 90}, 5},
        {"3", "3", {0, 0, 90, 0, 0}, 4},  {"5", "5", {0, 0, 0, 0, 90}, 5},
        {"9", "12", {0, 0, 0, 0, 0}, 1},
    };
    for (const auto& row : table) {
        Open({Record("a"), Record("b"), Record("c"), Record("d"), Record("e")});
        AnswerRange(row.start, row.end);
        BatchRotate::Run(*station, BatchRotate::Right);
        EXPECT_EQ(station->CurrentRecordNumber, row.currentAfter) << row.start << ".." << row.end;
        // Loading another record writes back the held one, so that the file is complete when it is
        // read.
        station->LoadRecord(1);
        EXPECT_EQ(Rotations(index), row.rotations) << row.start << ".." << row.end;
        // The job may not append records when the range reaches past the end.
        EXPECT_EQ(Station::CountRecords(index), 5);
    }
}

TEST_F(BatchRotateJob, TextsThatAreNotWholeNumbersTouchNothing) {
    // Decimals, a word and an empty text, in either field. One bad field is enough to refuse the
    // range, even if the other is a valid number.
    const std::pair<const char*, const char*> table[] = {{"3.7", "4"}, {"EOF", "5"}, {"", "3"}, {"2", "4.5"}};
    for (const auto& [start, end] : table) {
        Open({Record("a", 90), Record("b"), Record("c"), Record("d"), Record("e")});
        station->CurrentRecord.RotationDegrees = 180; // an edit of the held record stays pending
        const QByteArray before = Bytes();
        prompts.Clear();
        AnswerRange(start, end);
        BatchRotate::Run(*station, BatchRotate::Flip);
        // The range dialog and then the error message.
        ASSERT_EQ(prompts.records.size(), 2u) << start << ".." << end;
        EXPECT_EQ(prompts.records[1].text, "The starting index and the ending index must be whole numbers.  "
                                           "No record has been changed.");
        EXPECT_EQ(prompts.records[1].title, "Batch Processing - Error");
        EXPECT_EQ(Bytes(), before);
        EXPECT_EQ(station->CurrentRecordNumber, 1);
        EXPECT_EQ(station->CurrentRecord.RotationDegrees, 180);
        // The dialog may be missing or merely hidden. The null test has to come first because
        // Progress does not check.
        EXPECT_TRUE(station->StatusDialog.isNull() || !Progress(*station).isVisible());
    }
}

TEST_F(BatchRotateJob, CancelStopsBeforeTheNextRecord) {
    Open({Record("a"), Record("b"), Record("c"), Record("d"), Record("e")});
    const QByteArray before = Bytes();
    prompts.OnModal([](QDialog& d) {
        static_cast<frmBatchSettings&>(d).CancelButton->click();
        return d.result();
    });
    BatchRotate::Run(*station, BatchRotate::Right);
    EXPECT_EQ(Bytes(), before);
    // Cancel in the range dialog ends the command before the job starts, so there is not a single
    // yield.
    EXPECT_EQ(events.Yields, 0);

    AcceptRange();
    events.OnYield = [&](long n) {
        // Pressed at the second yield. Record 2 is still turned, then the job stops on record 3,
        // which keeps its 0 like the two after it.
        if (n == 2)
            Progress(*station).CancelButton->click();
    };
    BatchRotate::Run(*station, BatchRotate::Right);
    events.OnYield = nullptr;
    EXPECT_EQ(station->CurrentRecordNumber, 3);
    station->LoadRecord(1);
    EXPECT_EQ(Rotations(index), (std::vector<int16_t>{90, 90, 0, 0, 0}));
}

TEST_F(BatchRotateJob, AnIndexThatShrinksStopsTheJobWithAMessage) {
    Open({Record("a"), Record("b"), Record("c"), Record("d")});
    AcceptRange();
    events.OnYield = [&](long n) {
        if (n == 1) {
            // Cuts the file to two records while the job still expects four. It gets through
            // records 1 and 2 and fails at 3.
            QFile f(index);
            f.resize(2 * IndexRecord::Size);
        }
    };
    BatchRotate::Run(*station, BatchRotate::Left);
    events.OnYield = nullptr;
    ASSERT_EQ(prompts.records.size(), 2u);
    // Only the beginning is compared; the reason for the stop follows after the blank line.
    EXPECT_TRUE(prompts.records[1].text.startsWith("The batch job has stopped at record 3.\r\n\r\n"))
        << prompts.records[1].text.toStdString();
    EXPECT_EQ(prompts.records[1].title, "Batch Processing - Error");
    // A record written at its old place would have made the file grow again.
    EXPECT_EQ(QFile(index).size(), 2 * IndexRecord::Size); // nothing written past the end
    EXPECT_EQ(Rotations(index), (std::vector<int16_t>{270, 270}));
    EXPECT_TRUE(station->StatusDialog.isNull());
    // The busy state has to be ended on the failing path as well.
    EXPECT_EQ(events.BusyCalls, events.UnbusyCalls);
}

// The Tools menu commands, run from the main window.
TEST_F(BatchRotateJob, MenuCommandsLeaveTheMainWindowUsable) {
    Open({Record("/s/B.TIF", 0), Record("/s/A.TIF", 90)});
    frmMain window(*station);
    // The fixture opened the index for the station alone, so it is opened again through the window
    // that is to show it.
    Startup::OpenIndex(*station, window, index, 1);
    bool disabledDuringJob = false;
    // Remembers whether the window was disabled at one yield or more, because it is enabled again
    // by the time the command returns.
    events.OnYield = [&](long) { disabledDuringJob = disabledDuringJob || !window.isEnabled(); };

    // The index is not rewritten between the rows, so the turns add up on record 1: 0 left is 270,
    // plus 180 is 450 or 90, plus 90 is 180.
    const struct {
        QAction* action;
        int16_t first;
    } rotations[] = {
        {window.mcBatchRotate_Left, 270}, {window.mcBatchRotate_Flip, 90}, {window.mcBatchRotate_Right, 180}};
    for (const auto& r : rotations) {
        disabledDuringJob = false;
        AcceptRange();
        r.action->trigger();
        EXPECT_TRUE(disabledDuringJob);
        EXPECT_TRUE(window.isEnabled());
        station->LoadRecord(1);
        EXPECT_EQ(Rotations(index)[0], r.first);
    }

    prompts.Clear();
    disabledDuringJob = false;
    window.mcSort_Filename->trigger();
    EXPECT_TRUE(disabledDuringJob);
    EXPECT_TRUE(window.isEnabled());
    EXPECT_TRUE(prompts.Texts().contains("The index file has been resorted."));
    // The records were written with B before A, so finding A first shows that the sort really
    // reordered the file.
    EXPECT_EQ(IndexRecord::Trimmed(fixtures::ReadIndex(index)[0].ImagePath), "/s/A.TIF");

    prompts.Clear();
    window.mcSort_Filesize->trigger();
    EXPECT_TRUE(window.isEnabled());
    EXPECT_TRUE(prompts.Texts().contains("The index file has been resorted."));
    // Unlike the rotation, which unloads the progress dialog, the sort leaves it loaded and
    // hidden, so it can be asked for its visibility here.
    EXPECT_FALSE(Progress(*station).isVisible());
    // The handler refers to variables of this test and is removed before they go out of scope.
    events.OnYield = nullptr;
}
