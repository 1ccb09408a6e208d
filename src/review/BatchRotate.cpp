#include "review/BatchRotate.h"

#include "jobs/BatchJob.h"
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

void Run(Station& station, int turn) {
    if (!AskBatchRange(station, "1", QString::number(station.RecordCount)))
        return;
    const auto range = RecordRange(station);
    if (!range)
        return;
    const auto [first, last] = *range;

    BatchJob job(station, Title(turn), first, last, {BatchJob::End::Unload, nullptr});
    try {
        station.CurrentRecordNumber = first;
        while (station.CurrentRecordNumber <= last && !job.Canceled()) {
            const QByteArray image = station.LoadRecord(station.CurrentRecordNumber);
            if (station.HeldRecordNumber != station.CurrentRecordNumber)
                throw SystemError(ErrorNumber::PathFileAccess,
                                  QCoreApplication::translate(
                                      "BatchJob", "The index file has fewer records than when it was opened.")
                                      .toStdString(),
                                  "BatchRotate");
            job.ShowRecord(QFile::decodeName(image), station.CurrentRecordNumber);
            station.CurrentRecord.RotationDegrees = Turned(station.CurrentRecord.RotationDegrees, turn);
            ++station.CurrentRecordNumber;
            job.Yield();
        }
    } catch (const SystemError& e) {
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
