/*
 * Turns a range of index records by changing the RotationDegrees held in each; the image files are
 * not rewritten here. Run asks for the range, checks it and clips it to the index, then loads the
 * records one after another and passes each rotation through Turned. A BatchJob shows the progress
 * and is asked before each record whether to stop. CurrentRecordNumber is both the loop counter
 * and the position left behind in the station.
 */
#include "BatchRotate.h"

#include "BatchJob.h"
#include "Numbers.h"
#include "Prompts.h"
#include "Station.h"
#include "SystemError.h"
#include "frmBatchSettings.h"

#include <QFile>
#include <QLineEdit>
#include <algorithm>
#include <cmath>

namespace BatchRotate {

// The remainder keeps the sign of the sum, so a negative one is lifted into 0 to 359: 0 - 90 gives
// -90, then 270, while 270 + 90 gives 0.
int16_t Turned(int16_t degrees, int turn) {
    int next = (int(degrees) + turn) % 360;
    if (next < 0)
        next += 360;
    return int16_t(next);
}

QString Title(int turn) {
    switch (turn) {
    case Left:
        return QString::fromUtf8("Batch Rotate - Left 90°");
    case Flip:
        return QString::fromUtf8("Batch Rotate - Rotate 180°");
    default:
        return QString::fromUtf8("Batch Rotate - Right 90°");
    }
}

// Infinity equals its own floor, so it has to be refused separately; 2.5 fails because its floor
// is 2. On failure value is left as it was.
bool WholeNumber(const QString& text, double* value) {
    bool ok = false;
    const double v = ToNumber(text, &ok);
    if (!ok || !std::isfinite(v) || v != std::floor(v))
        return false;
    *value = v;
    return true;
}

void Run(Station& station, int turn) {
    if (!AskBatchRange(station, "1", QString::number(station.RecordCount)))
        return;
    frmBatchSettings& range = BatchSettings(station);
    double start = 0, end = 0;
    if (!WholeNumber(range.txtStartingIndex->text(), &start) ||
        !WholeNumber(range.txtEndingIndex->text(), &end)) {
        station.prompts.MessageBox("The starting index and the ending index must be whole numbers.  "
                                   "No record has been changed.",
                                   "Batch Processing - Error", Prompts::OkOnly);
        return;
    }
    // Only records of the index are handled; a range outside it turns nothing.
    start = std::max(start, 1.0);
    // With 120 records, 0 to 500 becomes 1 to 120, while 130 to 140 becomes 130 to 120 and returns
    // below. Clipping comes before the conversion because a double outside the int32_t range has
    // no defined result there.
    end = std::min(end, double(station.RecordCount));
    if (start > end)
        return;
    const auto first = int32_t(start), last = int32_t(end);

    BatchJob job(station, Title(turn), first, last, {BatchJob::End::Unload, nullptr});
    try {
        station.CurrentRecordNumber = first;
        while (station.CurrentRecordNumber <= last && !job.Canceled()) {
            const QByteArray image = station.LoadRecord(station.CurrentRecordNumber);
            // A load that leaves another record held must not go on, or that record would be
            // turned instead of the one asked for.
            if (station.HeldRecordNumber != station.CurrentRecordNumber)
                throw SystemError(ErrorNumber::PathFileAccess,
                                  "The index file has fewer records than when it was opened.", "BatchRotate");
            job.ShowRecord(QFile::decodeName(image), station.CurrentRecordNumber);
            station.CurrentRecord.RotationDegrees = Turned(station.CurrentRecord.RotationDegrees, turn);
            ++station.CurrentRecordNumber;
            job.Yield();
        }
    } catch (const SystemError& e) {
        const int32_t at = station.CurrentRecordNumber;
        // The number may already be one past the end if the failure came after the increment; at
        // keeps it unclipped for the message.
        station.CurrentRecordNumber = std::min(at, station.RecordCount);
        job.Finish();
        station.prompts.MessageBox(QString("The batch job has stopped at record %1.\r\n\r\n%2")
                                       .arg(at)
                                       .arg(QString::fromStdString(e.description())),
                                   "Batch Processing - Error", Prompts::OkOnly);
        return;
    }
    // One past the last record handled, but never past the end of the index.
    station.CurrentRecordNumber = std::min(station.CurrentRecordNumber, station.RecordCount);
}

} // namespace BatchRotate
