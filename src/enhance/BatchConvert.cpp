/*
 * Runs a convert or resize operation from each record's image into its enhanced image. Run is the
 * interactive form: it lets the operator set up the operation, then walks the index on the calling
 * thread with a progress dialog. ConvertRange does the same work through the record pipeline with
 * several workers. Both rely on ConvertFiles, which changes the record and the files together and
 * undoes the record's changes on failure, so one bad image does not end the job.
 */
#include "enhance/BatchConvert.h"

#include "components/cleanup/CleanupEngine.h"
#include "jobs/BatchJob.h"
#include "jobs/RecordPipeline.h"
#include "jobs/frmStatusDialog.h"
#include "platform/Clock.h"
#include "platform/Fs.h"
#include "platform/Numbers.h"
#include "platform/Prompts.h"
#include "platform/SystemError.h"
#include "store/Station.h"
#include "support/modDebugLog.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <algorithm>
#include <cmath>
#include <memory>

namespace BatchConvert {

namespace {

struct JobText {
    QString title;    // lblDoing
    QString canceled; // the engine's dialog was cancelled
    QString done;     // the final message
    QString doneTitle;
    QString verb; // for records that failed
};

JobText TextOf(Job job) {
    if (job == Job::Convert)
        return {QCoreApplication::translate("BatchConvert", "Batch Process - Convert"),
                QCoreApplication::translate("BatchConvert", "Batch file conversion canceled by user."),
                QCoreApplication::translate("BatchConvert", "All images have been converted."),
                QCoreApplication::translate("BatchConvert", "Batch Process - Convert"),
                QCoreApplication::translate("BatchConvert", "converted")};
    return {QCoreApplication::translate("BatchConvert", "Batch Processing - Resize"),
            QCoreApplication::translate("BatchConvert", "Batch processing job canceled."),
            QCoreApplication::translate("BatchConvert", "All images have been resized."),
            QCoreApplication::translate("BatchConvert", "Batch Process - Resize"),
            QCoreApplication::translate("BatchConvert", "resized")};
}

// Resize offers two engine operations in the dialog, size and resolution; convert offers one.
std::vector<int32_t> CodesOf(Job job) {
    if (job == Job::Convert)
        return {CleanupEngine::OperationConvert};
    return {CleanupEngine::OperationResize, CleanupEngine::OperationResolution};
}

// Seconds from one time of day to a later one, across midnight too.
double Since(double noted, double now) {
    // Noted at 86390 and read again at 5, the difference is -86385, and adding a day's 86400
    // seconds gives 15.
    const double seconds = now - noted;
    return seconds < 0 ? seconds + 86400 : seconds;
}

QString FileName(const QByteArray& image) {
    const QString path = QFile::decodeName(image);
    // InStrLast counts positions from 1 and gives 0 for no match, so the position is also the
    // index of the first character after the separator; a bare name comes back whole.
    const int32_t last = std::max({0, modDebugLog::InStrLast(path, "\\"), modDebugLog::InStrLast(path, "/")});
    return path.mid(last);
}

} // namespace

QByteArray ConvertedPath(const QByteArray& image) {
    return image + image.right(4);
}

// For a record not yet enhanced this must match the path ConvertFiles stores in it, so both take
// it from ConvertedPath. Callers work it out before ConvertFiles marks the record enhanced.
QByteArray TargetPath(const IndexRecord& rec) {
    return IndexRecord::IsTrue(rec.Enhanced) ? rec.EnhancedPathTrimmed()
                                             : ConvertedPath(rec.ImagePathTrimmed());
}

bool ConvertFiles(IndexRecord& rec, const std::string& image, const std::string& target,
                  const CleanupSettings& settings) {
    // Kept whole so that the catch block can put back the enhanced flag and path.
    const IndexRecord before = rec;
    bool madeCopy = false;
    try {
        if (!IndexRecord::IsTrue(rec.Enhanced)) {
            rec.SetEnhancedPath(ConvertedPath(rec.ImagePathTrimmed()));
            // A file already at the target is not overwritten by the copy. madeCopy then stays
            // false, so a later failure does not delete a file that was there before.
            if (!modDebugLog::FileExists(target)) {
                fs::Copy(image, target);
                madeCopy = true;
            }
            rec.Enhanced = -1;
        }
        // Reads the original image even when an enhanced one exists, so repeating a job does not
        // pile one result on another.
        CleanupEngine::ProcessFileWith(image, target, settings);
        return true;
    } catch (const std::exception&) {
        if (madeCopy) {
            try {
                fs::Remove(target);
            } catch (const SystemError&) {
                // The copy is only a stale duplicate of the image.
            }
        }
        // A record whose enhanced image could not be made is left as it was,
        // and so is its old enhanced image (the engine replaces it in one rename).
        rec.Enhanced = before.Enhanced;
        rec.EnhancedPath = before.EnhancedPath;
        return false;
    }
}

JobTally ConvertRange(Station& station, const std::vector<int32_t>& numbers, const CleanupSettings& settings,
                      int workers, JobProgress& progress) {
    // One constant copy of the settings serves all tasks, and each work function holds a share of
    // it, so it lives as long as the last of them.
    const auto shared = std::make_shared<const CleanupSettings>(settings);
    // This setup step does everything that needs the station, namely the native paths. The work
    // function gets only strings and settings and changes just the record passed to it.
    return RecordPipeline::Run(station, numbers, {workers, false}, progress, [&](RecordTask& task) {
        const std::string image = station.Native(task.record.ImagePathTrimmed());
        const std::string target = station.Native(TargetPath(task.record));
        // image and target are captured by value because they are locals of the setup step and end
        // with it.
        task.work = [shared, image, target](IndexRecord& rec) {
            return ConvertFiles(rec, image, target, *shared) ? RecordOutcome::Done : RecordOutcome::Failed;
        };
    });
}

// Assumes that every remaining record takes as long as the last one. With 3 records at 1250
// seconds the estimate is 3750: 1 hour, then 150 seconds left, which is 2 minutes and 30 seconds,
// shown as 01:02:30.
QString EstimateText(int32_t remaining, double seconds) {
    const double estimate = remaining * seconds;
    const double hours = std::trunc(estimate / 3600);
    const double rest = estimate - 3600 * hours;
    const double minutes = std::trunc(rest / 60);
    const double secs = rest - 60 * minutes;
    return QCoreApplication::translate("BatchConvert", "Estimated time to complete %1 files is %2")
        .arg(FormatNumber(remaining, "#,###,##0"),
             FormatNumber(hours, "00:") + FormatNumber(minutes, "00:") + FormatNumber(secs, "00"));
}

QString TimeTookText(double seconds) {
    return seconds == 0 ? QCoreApplication::translate("BatchConvert", "Last resize took < 0 seconds")
                        : QCoreApplication::translate("BatchConvert", "Last resize took %1 seconds")
                              .arg(FormatNumber(seconds, "#"));
}

void Run(Station& station, Job which) {
    const JobText text = TextOf(which);
    if (!RequireOpenIndex(station))
        return;
    bool canceled = false;
    try {
        // The operation is set up before the job window exists, so an error or a cancel here
        // returns with no record touched.
        station.Engine().PrepareOperationDialog();
        station.Engine().ShowOperationDialog(CodesOf(which), canceled);
    } catch (const SystemError& e) {
        modDebugLog::ShowSystemError(station.prompts, e.number, QString::fromStdString(e.description()),
                                     QString::fromStdString(e.source));
        return;
    }
    if (canceled) {
        station.prompts.MessageBox(text.canceled, "Vantrel", Prompts::OkOnly);
        return;
    }

    // The count is fixed for the whole job. With an empty index the loop does not run, while the
    // progress range still gets an upper end of 1.
    const int32_t count = station.RecordCount;
    BatchJob job(station, text.title, 1, std::max(count, 1), {BatchJob::End::Unload, nullptr});
    int failed = 0;
    QString stopped;
    station.CurrentRecordNumber = 1;
    while (!job.Canceled() && station.CurrentRecordNumber <= count) {
        // Noted before the load, so the time shown for a record covers reading it as well as
        // resizing it.
        const double noted = which == Job::Resize ? station.clock.Timer() : 0;
        try {
            // Loading a record first stores the one held until now, which is how the changes
            // ConvertFiles made to the previous record reach the index.
            station.LoadRecord(station.CurrentRecordNumber);
        } catch (const SystemError& e) {
            stopped = QString::fromStdString(e.description());
            break;
        }
        // A different held number means the requested record was not there to load; going on would
        // convert the wrong record.
        if (station.HeldRecordNumber != station.CurrentRecordNumber) {
            stopped = QCoreApplication::translate(
                "BatchJob", "The index file has fewer records than when it was opened.");
            break;
        }
        // A reference to the held record, so ConvertFiles edits it in place.
        IndexRecord& rec = station.CurrentRecord;
        if (!ConvertFiles(rec, station.Native(rec.ImagePathTrimmed()), station.Native(TargetPath(rec)),
                          station.Engine().Settings()))
            ++failed;
        frmStatusDialog& dialog = job.Dialog();
        dialog.lblDoing->setText(text.title);
        job.ShowRecord(FileName(station.CurrentRecord.ImagePathTrimmed()), station.CurrentRecordNumber);
        if (which == Job::Resize) {
            const double took = Since(noted, station.clock.Timer());
            // The current record is already done: after number 3 of 10, 7 remain.
            dialog.lblEstTime->setText(EstimateText(count - station.CurrentRecordNumber, took));
            dialog.lblTimeTook->setText(TimeTookText(Since(noted, station.clock.Timer())));
        }
        dialog.update();
        // Moves on before yielding, so a cancel that arrives during the yield leaves the number
        // one past the finished record.
        ++station.CurrentRecordNumber;
        job.Yield();
    }
    // Kept before the limit below is applied, because the stop message names the record that could
    // not be loaded.
    const int32_t at = station.CurrentRecordNumber;
    // One past the last record handled, but never past the end of the index.
    station.CurrentRecordNumber = std::min(at, count);
    // The final message comes while the progress dialog is still loaded.
    job.ReleaseWindow();
    if (!stopped.isEmpty()) {
        station.prompts.MessageBox(
            QCoreApplication::translate("BatchJob", "The batch job has stopped at record %1.\r\n\r\n%2")
                .arg(at)
                .arg(stopped),
            QCoreApplication::translate("BatchJob", "Batch Processing - Error"), Prompts::OkOnly);
        return;
    }
    // Failures do not replace the closing message; their number is added to it, with separate
    // wording for one and for several.
    QString done = text.done;
    if (failed == 1)
        done += QCoreApplication::translate("BatchConvert",
                                            "\r\n\r\n1 image could not be %1; its record was left as it was.")
                    .arg(text.verb);
    else if (failed > 1)
        done +=
            QCoreApplication::translate(
                "BatchConvert", "\r\n\r\n%1 images could not be %2; their records were left as they were.")
                .arg(failed)
                .arg(text.verb);
    station.prompts.MessageBox(done, text.doneTitle, Prompts::OkOnly);
    job.Finish();
}

} // namespace BatchConvert
