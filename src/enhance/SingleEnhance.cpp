/*
 * Runs the cleanup engine on the station's current record and keeps the record's flag and path in
 * step with the result. Enhance marks the record first, because the engine's output path is read
 * from it, and puts the old values back when no image came out. In between, the window is disabled
 * and the wait dialog shown, where the station has them. Removing an enhancement only clears the
 * flag. Both commands end by showing the record again.
 */
#include "enhance/SingleEnhance.h"

#include "components/cleanup/CleanupEngine.h"
#include "platform/Prompts.h"
#include "platform/SystemError.h"
#include "store/Station.h"
#include "support/modDebugLog.h"

#include <QCoreApplication>
#include <QFile>
#include <QWidget>

namespace SingleEnhance {

namespace {
void ReportFailure(Station& station, const SystemError& e) {
    station.prompts.MessageBox(
        QCoreApplication::translate(
            "SingleEnhance", "Cannot enhance this file. Object:%1 had this reason: %2\nError number: %3")
            .arg(QString::fromStdString(e.source), QString::fromLocal8Bit(e.what()),
                 QString::number(e.number)),
        QCoreApplication::translate("SingleEnhance", "Enhancement Error"), Prompts::OkOnly);
}
} // namespace

void Enhance(Station& station) {
    IndexRecord& rec = station.CurrentRecord;
    const int16_t wasEnhanced = rec.Enhanced;
    const IndexRecord::PathText wasPath = rec.EnhancedPath;
    const QByteArray image = rec.ImagePathTrimmed();
    // A record already enhanced keeps its recorded path, so a second run writes to the same place.
    // Otherwise PAGE1.TIF gets the path PAGE1.TIF.FIX.
    if (!IndexRecord::IsTrue(rec.Enhanced)) {
        rec.Enhanced = -1;
        rec.SetEnhancedPath(image + ".FIX");
    }
    QWidget* window = station.Ui ? station.Ui->Window() : nullptr;
    if (window)
        window->setEnabled(false);
    if (station.WaitDialog)
        station.WaitDialog->show();

    bool made = false;
    const std::string nativeImage = station.Native(image);
    if (!modDebugLog::FileExists(nativeImage)) {
        station.prompts.MessageBox(
            QCoreApplication::translate(
                "SingleEnhance", "This file was not found on your system.  Please make sure that this file "
                                 "exists before trying to enhance it.  (Filename: %1)")
                .arg(QFile::decodeName(image)),
            QCoreApplication::translate("SingleEnhance", "Enhance - Error"), Prompts::OkOnly);
    } else {
        try {
            station.Engine().ProcessFile(nativeImage, station.Native(rec.EnhancedPathTrimmed()), false);
            made = true;
        } catch (const SystemError& e) {
            ReportFailure(station, e);
        } catch (const std::exception& e) {
            // A plain exception carries no number or source, so both are supplied here for
            // ReportFailure to print.
            ReportFailure(station,
                          SystemError(ErrorNumber::PathFileAccess, e.what(), "CleanupLib.CleanupEngine"));
        }
    }
    // A record must not claim an enhanced image that was never made.
    if (!made && !IndexRecord::IsTrue(wasEnhanced)) {
        // Only a first enhancement is rolled back; for a record enhanced before, neither field was
        // changed above.
        rec.Enhanced = wasEnhanced;
        rec.EnhancedPath = wasPath;
    }

    if (station.WaitDialog)
        station.WaitDialog->hide();
    if (window)
        window->setEnabled(true);
    station.ShowCurrentRecord();
    if (window)
        window->setFocus();
}

void ConfigureEnhancement(Station& station) {
    station.Engine().ShowSettingsDialog();
}

// The enhanced path stays in the record and no file is deleted; a later Enhance derives the path
// from the image again.
void RemoveEnhancement(Station& station) {
    if (IndexRecord::IsTrue(station.CurrentRecord.Enhanced))
        station.CurrentRecord.Enhanced = 0;
    station.ShowCurrentRecord();
}

} // namespace SingleEnhance
