/*
 * Applies three rules to index records: drop the enhanced file, move it over the image, or mark a
 * small record deleted. Each rule is a function on one record, used in two ways. The range
 * functions hand it to RecordPipeline::Run, while the interactive commands loop themselves,
 * loading each record into the station's CurrentRecord and changing it there. An interactive
 * command first asks the operator, then checks IndexWritable, and only then creates the BatchJob
 * that shows progress and carries the cancel request. An exception in a loop ends the job before
 * the error is reported.
 */
#include "commit/FixedImageCommands.h"

#include "commit/CommitCommands.h"
#include "components/imageview/ImageView.h"
#include "jobs/BatchJob.h"
#include "jobs/ProgressBar.h"
#include "jobs/RecordPipeline.h"
#include "jobs/frmBatchSettings.h"
#include "jobs/frmStatusDialog.h"
#include "platform/Events.h"
#include "platform/Fs.h"
#include "platform/Numbers.h"
#include "platform/Prompts.h"
#include "platform/SystemError.h"
#include "store/Station.h"
#include "support/modDebugLog.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

namespace FixedImages {

namespace {

const QString AppTitle = "Vantrel";

// Null when the station runs without a user interface, so callers test the result before using it.
QWidget* MainWindow(Station& station) {
    return station.Ui ? station.Ui->Window() : nullptr;
}

// A range text as a whole number; a text that is not a number counts as 0.
int32_t WholeOrZero(const QString& text) {
    // Rounds halves to the even neighbour, so "2.5" gives 2 and "3.5" gives 4. The clamp comes
    // before the cast because converting a double outside the int32_t range is undefined;
    // "3000000000" ends up as 2147483647.
    bool ok = false;
    const double value = ToNumber(text, &ok);
    if (!ok)
        return 0;
    return int32_t(std::clamp(RoundHalfEven(value), -2147483648.0, 2147483647.0));
}

void ReportError(Station& station, const std::exception& error) {
    // The static type here is only std::exception, so the cast picks the overload for SystemError
    // when the thrown object is one.
    if (auto* e = dynamic_cast<const SystemError*>(&error))
        Commit::ReportError(station, *e, false);
    else
        Commit::ReportError(station, error);
}

} // namespace

RecordOutcome RemoveFixed(IndexRecord& rec, const std::string& image, const std::string& enhanced) {
    // Read before the flag is cleared below, since it decides both whether a file may be deleted
    // and which outcome is returned.
    const bool had = IndexRecord::IsTrue(rec.Enhanced);
    // A record that names its image as its enhanced file keeps the image.
    if (had && fs::IsRegularFile(enhanced) && !Commit::SameFile(enhanced, image)) {
        try {
            fs::MakeWritable(enhanced);
        } catch (const SystemError&) {
            // the deletion may still succeed
        }
        try {
            fs::Remove(enhanced);
        } catch (const SystemError&) {
            // skipped: the flag goes all the same
        }
    }
    // Reached on every path, so the flag is cleared even when the file was absent, was the image
    // itself or could not be deleted.
    rec.Enhanced = 0;
    return had ? RecordOutcome::Done : RecordOutcome::Skipped;
}

bool ReplaceWithEnhanced(IndexRecord& rec, const std::string& image, const std::string& enhanced) {
    if (!modDebugLog::FileExists(enhanced))
        return false;
    // The move comes first: if it throws, Enhanced keeps its value and the record still points to
    // an enhanced picture.
    MoveOver(enhanced, image);
    rec.Enhanced = 0;
    return true;
}

// The comparison is strict. With a threshold of 2048, a record of 2047 bytes is marked and one of
// 2048 is left alone. A record already marked deleted counts as marked again.
bool MarkBlank(IndexRecord& rec, int32_t threshold) {
    if (rec.FileSize >= threshold)
        return false;
    rec.Deleted = -1;
    return true;
}

JobTally RemoveFixedRange(Station& station, const std::vector<int32_t>& numbers, JobProgress& progress) {
    return RecordPipeline::Run(station, numbers, {1, false}, progress, [&](RecordTask& task) {
        // The rule runs directly inside the callback, and its outcome is stored on the task.
        task.outcome = RemoveFixed(task.record, station.Native(task.record.ImagePathTrimmed()),
                                   station.Native(task.record.EnhancedPathTrimmed()));
    });
}

JobTally ReplaceWithEnhancedRange(Station& station, const std::vector<int32_t>& numbers,
                                  JobProgress& progress) {
    return RecordPipeline::Run(station, numbers, {1, true}, progress, [&](RecordTask& task) {
        const std::string image = station.Native(task.record.ImagePathTrimmed());
        const std::string enhanced = station.Native(task.record.EnhancedPathTrimmed());
        // The move is stored as work on the task instead of being run here. Both paths are
        // captured by value because the callback's locals are gone once it returns. The record
        // comes in as a parameter, so the work changes the one it is given.
        task.work = [image, enhanced](IndexRecord& rec) {
            return ReplaceWithEnhanced(rec, image, enhanced) ? RecordOutcome::Done : RecordOutcome::Skipped;
        };
    });
}

JobTally RemoveBlankRange(Station& station, const std::vector<int32_t>& numbers, int32_t threshold,
                          JobProgress& progress) {
    return RecordPipeline::Run(station, numbers, {1, false}, progress, [threshold](RecordTask& task) {
        task.outcome = MarkBlank(task.record, threshold) ? RecordOutcome::Done : RecordOutcome::Skipped;
    });
}

// Runs with the main window disabled and the busy cursor on, from before the range dialog until
// the end. Each exit therefore has to call restore, including the early returns and the catch
// block.
void RemoveFixedImages(Station& station) {
    QWidget* window = MainWindow(station);
    station.events.SetBusyCursor(true);
    if (window)
        window->setEnabled(false);
    const auto restore = [&] {
        if (window)
            window->setEnabled(true);
        station.events.SetBusyCursor(false);
    };

    // The range as the previous job left it; the close box counts as Cancel.
    frmBatchSettings& range = BatchSettings(station);
    // Cleared before the dialog is shown, so a cancel from an earlier job is not carried into this
    // one.
    range.UserCanceled = false;
    if (!ShowBatchRange(station)) {
        restore();
        return;
    }
    if (!Commit::IndexWritable(station)) {
        restore();
        return;
    }
    const int32_t start = WholeOrZero(range.txtStartingIndex->text());
    const int32_t end = WholeOrZero(range.txtEndingIndex->text());
    // Only records of the index are walked; record 0 would be the current one again.
    const int32_t first = std::max(start, 1);
    // In an index of 250 records, a range of 0 to 900 walks records 1 to 250. An end text that is
    // not a number gives 0, so last is below first and no record is touched.
    const int32_t last = std::min(end, station.RecordCount);

    BatchJob job(station, QCoreApplication::translate("FixedImages", "Removing fixed images."), start, end);
    try {
        // The loop has no condition of its own: the end test sits inside, so that an empty range
        // also takes the completion path with its message and clean-up.
        for (int32_t number = first;; ++number) {
            if (number > last) {
                station.prompts.MessageBox(
                    QCoreApplication::translate("FixedImages", "All of the fixed images have been removed."),
                    AppTitle, Prompts::OkOnly);
                job.Dialog().hide();
                if (station.RecordCount > 0) {
                    // Goes back to the start of the range, limited to the index: a start of 300
                    // with 250 records loads record 250. The count is tested first because an
                    // empty index would turn this into a request for record 0.
                    station.LoadRecord(std::min(first, station.RecordCount));
                    station.ShowCurrentRecord();
                }
                if (window)
                    window->repaint();
                job.Finish();
                restore();
                return;
            }
            station.LoadRecord(number);
            IndexRecord& rec = station.CurrentRecord;
            RemoveFixed(rec, station.Native(rec.ImagePathTrimmed()),
                        station.Native(rec.EnhancedPathTrimmed()));
            job.ShowRecord(
                QCoreApplication::translate("FixedImages", "Record: %1 of %2")
                    .arg(FormatNumber(number, "#,###,0"), FormatNumber(station.RecordCount, "#,###,##0")),
                number);
            job.Dialog().show();
            job.Dialog().repaint();
            job.Yield(true);
            // Tested after the record was handled and Yield was called, so a cancel takes effect
            // between records and the one just handled stays changed.
            if (job.Canceled()) {
                station.prompts.MessageBox(
                    QCoreApplication::translate("FixedImages", "User canceled process."), AppTitle,
                    Prompts::OkOnly);
                job.Finish();
                restore();
                job.Dialog().Canceled = false;
                return;
            }
        }
    } catch (const std::exception& e) {
        // Only the index itself can fail here: stop rather than clear flags
        // on a record that was not read.
        job.Finish();
        restore();
        ReportError(station, e);
    }
}

void MoveOver(const std::string& enhanced, const std::string& image) {
    try {
        fs::Rename(enhanced, image);
    } catch (const SystemError& e) {
        // Only a rename across volumes falls back to copying; any other failure goes to the
        // caller. The copy must finish before the enhanced file is removed, so a failing copy
        // leaves that file in place.
        if (e.number != ErrorNumber::RenameAcrossDevices)
            throw;
        fs::Copy(enhanced, image); // itself a write beside the image and one rename
        fs::Remove(enhanced);
    }
}

void ReplaceWithEnhanced(Station& station) {
    if (!AskBatchRange(station, "1", QString::number(station.RecordCount)))
        return;
    int32_t start = 0, end = 0;
    if (!Commit::ReadRange(station, &start, &end))
        return;
    if (!Commit::IndexWritable(station))
        return;

    // Progress counts steps within the range, not record numbers. For records 5 to 14 it runs from
    // 1 to 10, and record 5 is step 1.
    BatchJob job(station, QCoreApplication::translate("BatchJob", "Batch Processing - Intelligent Cropping"),
                 1, end - start + 1);
    try {
        // The station's own record number is the loop counter, because LoadRecord(0) loads
        // whichever record it names. Changing it inside the body would change the walk.
        for (station.CurrentRecordNumber = start; station.CurrentRecordNumber <= end && !job.Canceled();
             ++station.CurrentRecordNumber) {
            const int32_t number = station.CurrentRecordNumber;
            station.LoadRecord(0);
            // Both views are emptied before the move, so neither still shows the old image when
            // its file is replaced. The record is shown again only if a replacement took place. A
            // view can be null.
            if (station.Ui)
                for (int i = 0; i < 2; ++i)
                    if (ImageView* view = station.Ui->View(i))
                        view->CloseImage();
            IndexRecord& rec = station.CurrentRecord;
            if (ReplaceWithEnhanced(rec, station.Native(rec.ImagePathTrimmed()),
                                    station.Native(rec.EnhancedPathTrimmed())))
                station.ShowCurrentRecord();
            frmStatusDialog& dialog = job.Dialog();
            dialog.lblDoing->setText(
                QCoreApplication::translate("FixedImages",
                                            "Batch Processing - Saving Enhancements - %1 % completed")
                    .arg(FormatNumber(100.0 * number / station.RecordCount, "#0.00")));
            job.ShowRecord(QFile::decodeName(rec.ImagePathTrimmed()), number - start + 1);
            dialog.DoTimes();
            dialog.repaint();
            job.Yield(true);
        }
    } catch (const std::exception& e) {
        // The failing record stays the current one; nothing after it is touched.
        job.Finish();
        ReportError(station, e);
        return;
    }
    // One past the last record handled, but never past the end of the index.
    station.CurrentRecordNumber = std::min(station.CurrentRecordNumber, station.RecordCount);
    job.Finish();
    station.prompts.MessageBox(
        QCoreApplication::translate("BatchJob", "Batch processing job has been completed."),
        QCoreApplication::translate("FixedImages", "Batch Processing - Saving Enhancement"), Prompts::OkOnly);
    job.Dialog().Canceled = false;
}

void RemoveBlankPages(Station& station) {
    // Copied before the loop, which overwrites CurrentRecord with each load. The record that
    // supplied the size is not marked by this run, since its size is not below itself.
    const int32_t threshold = station.CurrentRecord.FileSize;
    if (station.prompts.MessageBox(
            QCoreApplication::translate(
                "FixedImages", "Are you sure that you want to delete all files that are smaller then %1 kb")
                .arg(FormatNumber(threshold / 1024.0, "#,##0.00")),
            AppTitle, Prompts::YesNo) != Prompts::Yes)
        return;
    if (!Commit::IndexWritable(station))
        return;

    // Starts at 0 because the loop increments before it loads; the first record handled is 1, and
    // the counter stays on the last one handled when the loop ends.
    station.CurrentRecordNumber = 0;
    BatchJob::Options options;
    options.owner = MainWindow(station);
    BatchJob job(station, QCoreApplication::translate("FixedImages", "Deleting blank records."), 0,
                 station.RecordCount, options);
    job.Dialog().ProgressBar1->SetValue(1);
    try {
        while (station.CurrentRecordNumber < station.RecordCount && !job.Canceled()) {
            ++station.CurrentRecordNumber;
            station.LoadRecord(0);
            IndexRecord& rec = station.CurrentRecord;
            MarkBlank(rec, threshold);
            frmStatusDialog& dialog = job.Dialog();
            dialog.lblDoing->setText(
                QCoreApplication::translate("FixedImages", "Deleting blank records - %1 of %2")
                    .arg(FormatNumber(station.CurrentRecordNumber, "#,##0"),
                         FormatNumber(station.RecordCount, "#,##0")));
            job.ShowRecord(QFile::decodeName(rec.ImagePathTrimmed()), station.CurrentRecordNumber);
            dialog.DoTimes();
            job.Yield(true);
        }
    } catch (const std::exception& e) {
        // The job ends before the message appears, and the record that was current at the failure
        // is then shown.
        job.Finish();
        ReportError(station, e);
        station.ShowCurrentRecord();
        return;
    }
    job.Finish();
    job.Dialog().Canceled = false;
    station.prompts.MessageBox(
        QCoreApplication::translate("FixedImages",
                                    "All of the images smaller then %1kb has been marked as deleted.")
            .arg(FormatNumber(threshold / 1024.0, "#,##0.00")),
        AppTitle, Prompts::OkOnly);
    // What is shown is what the next command acts on: the record now held.
    station.ShowCurrentRecord();
}

} // namespace FixedImages
