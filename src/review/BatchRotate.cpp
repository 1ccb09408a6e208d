/*
 * Adds a quarter or half turn to the stored rotation of a range of records, leaving the image
 * files alone. Run asks for the range, opens a progress dialog and hands the record numbers to
 * RotateRange, which gives the record pipeline a step that changes one field. Progress comes back
 * through WindowProgress. Afterwards, or on a SystemError, the station's current record number is
 * capped at the record count.
 */
#include "review/BatchRotate.h"

#include "jobs/BatchJob.h"
#include "jobs/RecordPipeline.h"
#include "jobs/frmBatchSettings.h"
#include "platform/Prompts.h"
#include "platform/SystemError.h"
#include "store/Station.h"

#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <algorithm>

namespace BatchRotate {

int16_t Turned(int16_t degrees, int turn) {
    // The C++ remainder keeps the sign of the dividend: a left turn from 0 gives -90 % 360 = -90,
    // which the addition below makes 270. A right turn from 270 gives 360 % 360 = 0.
    int next = (int(degrees) + turn) % 360;
    if (next < 0)
        next += 360;
    return int16_t(next);
}

QString Title(int turn) {
    switch (turn) {
    case Left:
        return QCoreApplication::translate("BatchRotate", "Batch Rotate - Left 90°");
    case Flip:
        return QCoreApplication::translate("BatchRotate", "Batch Rotate - Rotate 180°");
    default:
        return QCoreApplication::translate("BatchRotate", "Batch Rotate - Right 90°");
    }
}

namespace {
// The turn on the progress dialog: each record's file and number as it starts.
class WindowProgress : public JobProgress {
public:
    explicit WindowProgress(BatchJob& job) : m_job(job) {}
    bool Canceled() override { return m_job.Canceled(); }
    void Started(int32_t number, const IndexRecord& rec) override {
        m_job.ShowRecord(QFile::decodeName(rec.ImagePathTrimmed()), number);
    }
    void Stored(int32_t, RecordOutcome) override { m_job.Yield(); }
    void Waiting() override { m_job.Yield(); }

private:
    BatchJob& m_job;
};
} // namespace

JobTally RotateRange(Station& station, const std::vector<int32_t>& numbers, int turn, JobProgress& progress) {
    // Only the record changes: nothing for a worker to do.
    return RecordPipeline::Run(station, numbers, {1, false}, progress, [turn](RecordTask& task) {
        task.record.RotationDegrees = Turned(task.record.RotationDegrees, turn);
    });
}

void Run(Station& station, int turn) {
    const auto range = AskWholeIndexRange(station);
    if (!range)
        return;
    const auto [first, last] = *range;

    // Built outside the try block so that the handler can still call Finish on it before the
    // message box appears.
    BatchJob job(station, Title(turn), first, last, {BatchJob::End::Unload, nullptr});
    try {
        WindowProgress progress(job);
        const JobTally tally = RotateRange(station, RecordNumbers(first, last), turn, progress);
        // With a range starting at 5 and a done count of 3 this gives 8.
        station.CurrentRecordNumber = first + tally.done;
    } catch (const SystemError& e) {
        // Kept before the cap is applied, so the message names the number as the job left it.
        const int32_t at = station.CurrentRecordNumber;
        station.CurrentRecordNumber = std::min(at, station.RecordCount);
        job.Finish();
        station.prompts.MessageBox(
            QCoreApplication::translate("BatchJob", "The batch job has stopped at record %1.\r\n\r\n%2")
                .arg(at)
                .arg(QString::fromStdString(e.description())),
            QCoreApplication::translate("BatchJob", "Batch Processing - Error"), Prompts::OkOnly);
        return;
    }
    // One past the last record handled, but never past the end of the index.
    station.CurrentRecordNumber = std::min(station.CurrentRecordNumber, station.RecordCount);
}

} // namespace BatchRotate
