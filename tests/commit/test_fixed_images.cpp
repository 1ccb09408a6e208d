/*
 * Runs batch jobs against an image index: deleting enhanced copies, moving them over their images,
 * and marking small images as deleted. For a job run, a test opens an index, sets up the dialog
 * answers, calls the job directly, then compares messages, files and pixels with the index read
 * back. The events.OnYield callback runs while a job is under way, so it can sample the progress
 * dialog or press Cancel. FaultInjection records file calls or makes a chosen one fail. The yield
 * callbacks capture locals by reference and are cleared once their job returns, so one run cannot
 * disturb the next.
 */
#include "CommitFixture.h"
#include "commit/CommitCommands.h"
#include "commit/FixedImageCommands.h"
#include "jobs/ProgressBar.h"

#include <QAction>
#include <QLabel>
#include <sys/stat.h>

using fixtures::Record;

namespace {
const QString Text70 =
    "You currently do not have the necessary rights to continue with this operation.  Please "
    "contact your system or network administrator before continuing.";
const QString Completed = "Batch processing job has been completed.";

// A record whose image is missing, with the size the index stored for it.
IndexRecord Sized(const QByteArray& path, int32_t size, int16_t deleted = 0) {
    IndexRecord r = Record(path, 0, deleted);
    // The blank page job compares this stored size, so its tests need no image files on disk.
    r.FileSize = size;
    return r;
}
} // namespace

using RemoveFixed = CommitTest;

TEST_F(RemoveFixed, ClearsTheRangeAndDeletesWriteProtectedFixes) {
    const QString f1 = Page("P1.TIF.FIX", 11), f2 = Page("P2.TIF.FIX", 12), f3 = Page("P3.TIF.FIX", 13),
                  f4 = Page("P4.TIF.FIX", 14), p3 = Page("P3.TIF", 3);
    // Record 3 below names this page as both its image and its fix, so the pixels are kept to
    // prove that the job left the file alone.
    const PixHolder i3 = Decode(p3);
    ::chmod(fixtures::Native(f2).c_str(), 0444);
    // With range 2 to 5, record 1 lies outside, record 2 has a read-only fix, record 3 is its own
    // fix, record 4 is not flagged and record 5 names a fix that does not exist. Only record 2
    // should therefore lead to file calls.
    Open({Record("/s/P1.TIF", 0, 0, 0, -1, Stored(f1)), Record("/s/P2.TIF", 0, 0, 0, -1, Stored(f2)),
          Record(Stored(p3), 0, 0, 0, -1, Stored(p3)), Record("/s/P4.TIF", 0, 0, 0, 0, Stored(f4)),
          Record("/s/P5.TIF", 0, 0, 0, -1, Stored(dir.filePath("gone.FIX")))});
    // The range dialog as the previous job left it.
    BatchSettings(*station).txtStartingIndex->setText("2");
    BatchSettings(*station).txtEndingIndex->setText("5");
    QStringList lines;
    events.OnYield = [&](long) {
        // The dialog has to be visible, otherwise text from before the job showed it could be
        // taken for progress.
        if (frmStatusDialog* d = Progress(); d && d->isVisible() && lines.size() < 2)
            lines << d->lblDoing->text() + " | " + d->lblFile->text() + " | " +
                         QString("%1..%2 at %3")
                             .arg(d->ProgressBar1->Min())
                             .arg(d->ProgressBar1->Max())
                             .arg(d->ProgressBar1->Value());
    };
    QString shown;
    // The range is read inside the modal callback, before OK is clicked, because this is what the
    // user would see: the values left in the fields, not defaults for the whole index.
    prompts.OnModal([&](QDialog& d) {
        auto& range = static_cast<frmBatchSettings&>(d);
        shown = range.txtStartingIndex->text() + ".." + range.txtEndingIndex->text();
        range.OKButton->click();
        return d.result();
    });
    FaultInjection watch; // counts only
    watch.Install();
    FixedImages::RemoveFixedImages(*station);
    fs::SetFaultHook(nullptr);
    events.OnYield = nullptr;

    EXPECT_EQ(shown, "2..5");
    // The write protection goes first: not every file system deletes a read-only file.
    EXPECT_EQ(watch.seen, (std::vector<std::string>{"attributes " + fixtures::Native(f2),
                                                    "remove " + fixtures::Native(f2)}));
    EXPECT_EQ(Messages(), QStringList{"All of the fixed images have been removed."});
    EXPECT_EQ(lines.value(0), "Removing fixed images. | Record: 2 of 5 | 2..5 at 2");
    EXPECT_TRUE(QFileInfo::exists(f1)) << "outside the range";
    EXPECT_FALSE(QFileInfo::exists(f2)) << "write-protected, deleted all the same";
    EXPECT_TRUE(SamePixels(Decode(p3), i3)) << "named as its own fix: the image stays";
    EXPECT_TRUE(QFileInfo::exists(f4)) << "not flagged: its file is left";
    EXPECT_EQ(station->CurrentRecordNumber, 2) << "the first record of the range is shown again";
    EXPECT_TRUE(window->isEnabled());
    const auto after = IndexNow();
    // Flags are cleared for records 2, 3 and 5 even though only record 2 lost a file. Record 4 was
    // 0 from the start, and record 1 keeps -1 because the range begins after it.
    const int16_t enhanced[] = {-1, 0, 0, 0, 0};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(after[size_t(i)].Enhanced, enhanced[i]) << "record " << i + 1;
    EXPECT_EQ(IndexRecord::Trimmed(after[1].EnhancedPath), Stored(f2)) << "the path stays";

    // Cancel after the first record of the range.
    Open({Record("/s/P1.TIF", 0, 0, 0, -1, Stored(f1)), Record("/s/P4.TIF", 0, 0, 0, -1, Stored(f4))});
    prompts.Clear();
    AnswerRange("1", "2");
    events.OnYield = [&](long) {
        // The click comes while record 1 is being handled. That record is still finished, and the
        // job stops before record 2, so f1 goes and f4 stays.
        if (Progress() && Progress()->isVisible())
            Progress()->CancelButton->click();
    };
    FixedImages::RemoveFixedImages(*station);
    events.OnYield = nullptr;
    EXPECT_EQ(Messages(), QStringList{"User canceled process."});
    EXPECT_FALSE(QFileInfo::exists(f1));
    EXPECT_TRUE(QFileInfo::exists(f4));
    EXPECT_FALSE(Progress()->isVisible());
    EXPECT_FALSE(Progress()->Canceled);
    EXPECT_TRUE(window->isEnabled());
}

using Replace = CommitTest;

TEST_F(Replace, MovesEveryExistingEnhancedFileOverItsImage) {
    const QString p1 = Page("P1.TIF", 1), f1 = Page("P1.TIF.FIX", 11);
    const QString p2 = dir.filePath("P2.TIF"), f2 = Page("P2.TIF.FIX", 12);
    const QString p3 = Page("P3.TIF", 3), f3 = Page("P3.TIF.FIX", 13);
    const QString p4 = Page("P4.TIF", 4);
    const QString p5 = dir.filePath("P5.TIF"), f5 = Page("P5.TIF.FIX", 15);
    fixtures::WriteBytes(p5, ""); // an empty image counts as absent and must not block the move
    // Decoded before the job, since the moves remove the fix files and overwrite the images.
    const PixHolder e1 = Decode(f1), e2 = Decode(f2), e3 = Decode(f3), i4 = Decode(p4), e5 = Decode(f5);
    Open({Record(Stored(p1), 0, 0, 0, -1, Stored(f1)), Record(Stored(p2), 0, 0, 0, -1, Stored(f2)),
          Record(Stored(p3), 0, 0, 0, 0, Stored(f3)), Record(Stored(p4), 0, 0, 0, -1, Stored(p4) + ".FIX"),
          Record(Stored(p5), 0, 0, 0, -1, Stored(f5))});
    QStringList lines;
    events.OnYield = [&](long) {
        // Text without a percent sign is skipped and repeats are dropped, so entry n belongs to
        // record n + 1: 1 of 5 gives 20.00 at index 0, and 5 of 5 gives 100.00 at index 4.
        if (frmStatusDialog* d = Progress();
            d && d->isVisible() && d->lblDoing->text().contains('%') && !lines.contains(d->lblDoing->text()))
            lines << d->lblDoing->text();
    };
    // Null strings for both ends still give a run over all five records, as the percentages below
    // confirm.
    AnswerRange(QString(), QString());
    FixedImages::ReplaceWithEnhanced(*station);
    events.OnYield = nullptr;

    EXPECT_EQ(Messages(), QStringList{Completed});
    EXPECT_EQ(Message(0).title, "Batch Processing - Saving Enhancement");
    EXPECT_EQ(lines.value(0), "Batch Processing - Saving Enhancements - 20.00 % completed");
    EXPECT_EQ(lines.value(4), "Batch Processing - Saving Enhancements - 100.00 % completed");
    EXPECT_TRUE(SamePixels(Decode(p1), e1));
    EXPECT_TRUE(SamePixels(Decode(p2), e2)) << "missing image: simply moved";
    EXPECT_TRUE(SamePixels(Decode(p3), e3)) << "not flagged: replaced all the same";
    EXPECT_TRUE(SamePixels(Decode(p4), i4)) << "no enhanced file: left";
    EXPECT_TRUE(SamePixels(Decode(p5), e5));
    EXPECT_EQ(Files(), (QStringList{"P1.TIF", "P2.TIF", "P3.TIF", "P4.TIF", "P5.TIF"}));
    EXPECT_EQ(station->CurrentRecordNumber, 5) << "one past the end, but never past the index";
    const auto after = IndexNow();
    // Only record 4 keeps -1: it had no enhanced file to move, so its flag was not cleared.
    for (const IndexRecord& r : after)
        EXPECT_EQ(r.Enhanced, IndexRecord::Trimmed(r.ImagePath) == Stored(p4) ? -1 : 0);

    // A single record: the bar runs from 1 to 1; CurrentRecordNumber one past it.
    const QString f4 = Page("P4.TIF.FIX", 14);
    prompts.Clear();
    AnswerRange("4", "4");
    // Starting at -1 shows whether the callback ever saw a visible dialog; 0 could be mistaken for
    // a real bar value.
    double barMin = -1, barMax = -1, barValue = -1;
    events.OnYield = [&](long) {
        if (frmStatusDialog* d = Progress(); d && d->isVisible()) {
            barMin = d->ProgressBar1->Min();
            barMax = d->ProgressBar1->Max();
            barValue = d->ProgressBar1->Value();
        }
    };
    FixedImages::ReplaceWithEnhanced(*station);
    events.OnYield = nullptr;
    EXPECT_EQ(barMin, 1);
    EXPECT_EQ(barMax, 1);
    EXPECT_EQ(barValue, 1);
    // Here 4 + 1 = 5 is still a valid record. After the full run, 5 + 1 would have passed the end,
    // so the number stayed at 5.
    EXPECT_EQ(station->CurrentRecordNumber, 5);
    EXPECT_FALSE(QFileInfo::exists(f4));
}

TEST_F(Replace, AFailingMoveIsReportedAndStopsTheJob) {
    const QString p1 = Page("P1.TIF", 1), f1 = Page("P1.TIF.FIX", 11);
    const QString p2 = Page("P2.TIF", 2), f2 = Page("P2.TIF.FIX", 12);
    const QString p3 = Page("P3.TIF", 3), f3 = Page("P3.TIF.FIX", 13);
    const PixHolder e1 = Decode(f1), i2 = Decode(p2), e2 = Decode(f2), i3 = Decode(p3);
    Open({Record(Stored(p1), 0, 0, 0, -1, Stored(f1)), Record(Stored(p2), 0, 0, 0, -1, Stored(f2)),
          Record(Stored(p3), 0, 0, 0, -1, Stored(f3))});
    FaultInjection fault;
    // Only renames count towards failAt, so other file calls cannot shift the failure away from
    // record 2.
    fault.onlyCall = "rename";
    fault.failAt = 2; // the move of record 2
    fault.error = EACCES;
    fault.Install();
    AnswerRange("1", "3");
    FixedImages::ReplaceWithEnhanced(*station);
    fs::SetFaultHook(nullptr);

    // EACCES from the rename reaches the user as this text, and the completion message must not
    // follow it.
    EXPECT_EQ(Messages(), QStringList{Text70});
    EXPECT_EQ(Message(0).title, "Critical Error");
    EXPECT_TRUE(SamePixels(Decode(p1), e1));
    EXPECT_TRUE(SamePixels(Decode(p2), i2)) << "the image is not deleted before the move";
    EXPECT_TRUE(SamePixels(Decode(f2), e2));
    EXPECT_TRUE(SamePixels(Decode(p3), i3)) << "the job stopped";
    EXPECT_TRUE(QFileInfo::exists(f3));
    // On failure the number stays on the record that failed instead of moving one past it.
    EXPECT_EQ(station->CurrentRecordNumber, 2);
    EXPECT_FALSE(Progress()->isVisible());
    EXPECT_TRUE(window->isEnabled());
    // A flag is cleared only after its move succeeds. Record 1 is done, while records 2 and 3 stay
    // flagged and still have their enhanced files.
    const auto after = IndexNow();
    EXPECT_EQ(after[0].Enhanced, 0);
    EXPECT_EQ(after[1].Enhanced, -1);
    EXPECT_EQ(after[2].Enhanced, -1);
}

TEST_F(Replace, AcrossVolumesTheEnhancedImageIsCopiedInPlace) {
    const QString p1 = Page("P1.TIF", 1), f1 = Page("other/P1.FIX", 11);
    const PixHolder e1 = Decode(f1);
    FaultInjection fault;
    fault.onlyCall = "rename";
    fault.failAt = 1;
    // EXDEV is what rename reports when source and target are on different file systems. MoveOver
    // must then copy the contents and remove the source itself.
    fault.error = EXDEV;
    fault.Install();
    FixedImages::MoveOver(fixtures::Native(f1), fixtures::Native(p1));
    // Without this check the test would also pass through a plain successful rename, and the copy
    // path would go untested.
    EXPECT_TRUE(fault.fired);
    EXPECT_TRUE(SamePixels(Decode(p1), e1));
    EXPECT_FALSE(QFileInfo::exists(f1));
    EXPECT_EQ(Files(), QStringList{"P1.TIF"});
}

using BlankPages = CommitTest;

TEST_F(BlankPages, MarksEveryRecordBelowTheCurrentSize) {
    // 12.5 KiB: the current record's recorded size is the threshold.
    Open({Sized("/s/P1.TIF", 100), Sized("/s/P2.TIF", 12800), Sized("/s/P3.TIF", 12799),
          Sized("/s/P4.TIF", 40000, -1), Sized("/s/P5.TIF", 0), Sized("/s/P6.TIF", 12801)});
    // The threshold comes from whichever record is loaded when the job starts, here record 2 with
    // 12800 / 1024 = 12.50.
    station->LoadRecord(2);
    station->ShowCurrentRecord();
    prompts.Press(Prompts::Yes);
    FixedImages::RemoveBlankPages(*station);

    ASSERT_EQ(Messages().size(), 2u);
    EXPECT_EQ(Message(0).text,
              "Are you sure that you want to delete all files that are smaller then 12.50 kb");
    EXPECT_EQ(Message(0).buttons, Prompts::YesNo);
    EXPECT_EQ(Message(1).text, "All of the images smaller then 12.50kb has been marked as deleted.");
    EXPECT_EQ(Message(1).title, "Vantrel");
    EXPECT_EQ(station->CurrentRecordNumber, 6);
    EXPECT_EQ(window->windowTitle(), "Vantrel - job.idx - 6 of 6") << "the window shows the record now held";
    const auto after = IndexNow();
    // The comparison is strict: 12799 is marked, while 12800 and 12801 are not. Size 0 counts as
    // small, and record 4 keeps the mark it already had despite its 40000 bytes.
    const int16_t deleted[] = {-1, 0, -1, -1, -1, 0};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(after[size_t(i)].Deleted, deleted[i]) << "record " << i + 1;

    // Any answer but Yes changes nothing.
    Open({Sized("/s/P1.TIF", 100), Sized("/s/P2.TIF", 12800)});
    station->LoadRecord(2);
    prompts.Clear();
    prompts.Press(Prompts::No);
    // Comparing raw bytes catches any write to the index, not just a changed Deleted field.
    const QByteArray before = fixtures::ReadBytes(index);
    FixedImages::RemoveBlankPages(*station);
    EXPECT_EQ(Messages().size(), 1u);
    EXPECT_EQ(fixtures::ReadBytes(index), before);
    EXPECT_EQ(station->CurrentRecordNumber, 2);
}

TEST_F(BlankPages, CancelStopsAndStillReports) {
    Open({Sized("/s/P1.TIF", 10), Sized("/s/P2.TIF", 10), Sized("/s/P3.TIF", 10), Sized("/s/P4.TIF", 2048)});
    station->LoadRecord(4);
    prompts.Press(Prompts::Yes);
    events.OnYield = [&](long) {
        // Cancel is pressed while record 2 is current. Its mark is still written, and record 3,
        // also below the 2048 byte threshold, is never reached.
        if (station->CurrentRecordNumber == 2 && Progress() && Progress()->isVisible())
            Progress()->CancelButton->click();
    };
    FixedImages::RemoveBlankPages(*station);
    events.OnYield = nullptr;
    // Message 0 is the question, so this is the closing report, which appears even though the run
    // was cut short.
    EXPECT_EQ(Messages().value(1), "All of the images smaller then 2.00kb has been marked as deleted.");
    EXPECT_FALSE(Progress()->Canceled);
    const auto after = IndexNow();
    EXPECT_EQ(after[0].Deleted, -1);
    EXPECT_EQ(after[1].Deleted, -1);
    EXPECT_EQ(after[2].Deleted, 0) << "after the cancel";
}
