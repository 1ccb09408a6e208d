#include "Display.h"

#include "Fs.h"
#include "ImageView.h"
#include "Numbers.h"
#include "Prompts.h"
#include "Station.h"
#include "SystemError.h"
#include "frmMain.h"
#include "Events.h"
#include "modDebugLog.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>

namespace RecordDisplay {

namespace {

QString Quoted(const QString& path) {
    return "\"" + path + "\"";
}

// The name the file system reports for a path: the entry itself, or for a
// wildcard pattern the first matching visible file (letter case ignored).
QString ReportedName(const std::string& nativePath, bool* exists) {
    *exists = false;
    if (nativePath.empty() || nativePath.find('\0') != std::string::npos)
        return {};
    const QString path = QFile::decodeName(QByteArray::fromStdString(nativePath));
    const int cut = path.lastIndexOf('/');
    const QString folder = cut >= 0 ? path.left(cut + 1) : QString("./");
    const QString name = path.mid(cut + 1);
    if (name.isEmpty() || name.startsWith('.'))
        return {};
    if (name.contains('*') || name.contains('?')) {
        QDir dir(folder);
        const QStringList hits =
            dir.entryList({name}, QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
        for (const QString& hit : hits) {
            if (!hit.startsWith('.')) {
                *exists = true;
                return hit;
            }
        }
        return {};
    }
    if (!fs::IsRegularFile(nativePath))
        return {};
    *exists = true;
    return name;
}

void LoadDefaultPicture(Station& station, ImageView* view) {
    view->SetFileName(Quoted(station.ProgramFile("default.bmp")));
}

void Finish(Station& station, frmMain& window) {
    window.setEnabled(true);
    station.events.SetBusyCursor(false);
    window.update();
}

} // namespace

QString Caption(const Station& station) {
    const QString path = station.OpenIndexPath;
    const int cut = std::max(path.lastIndexOf('\\'), path.lastIndexOf('/'));
    return "Vantrel - " + path.mid(cut + 1) + " - " + FormatNumber(station.CurrentRecordNumber, "#,###,##0") +
           " of " + FormatNumber(station.RecordCount, "#,###,##0");
}

void ShowCurrentRecord(Station& station, frmMain& window) {
    ImageView* view0 = window.ImageView1[0];
    ImageView* view1 = window.ImageView1[1];
    station.events.SetBusyCursor(true);
    window.setEnabled(false);

    if (station.OpenIndexPath.isEmpty()) {
        try {
            LoadDefaultPicture(station, view0);
        } catch (const SystemError&) {
            // no default picture: the empty view is all there is to show
        }
        Finish(station, window);
        return;
    }

    if (!station.StepForwardChecked)
        for (int32_t i = 0; i <= station.RefreshDelay; ++i)
            station.events.YieldEvents();

    const IndexRecord& rec = station.CurrentRecord;
    try {
        window.setWindowTitle(Caption(station));
        if (station.WaitDialog && station.WaitDialog->isVisible())
            station.WaitDialog->setWindowTitle(
                "Please wait... [" + FormatNumber(station.CurrentRecordNumber, "#,###,##0") + "]");

        const QByteArray storedImage = rec.ImagePathTrimmed();
        const QString imagePath = QFile::decodeName(storedImage);
        const std::string nativeImage = station.Native(storedImage);
        bool present = false;
        const QString reported = ReportedName(nativeImage, &present);

        if (present) {
            window.Panel[1]->setText(FormatNumber(rec.FileSize / 1024.0, "#,##0.0 kbytes"));
            window.Panel[0]->setText("File: " + imagePath);
            window.mcPrintImage->setEnabled(true);
            window.setWindowTitle(Caption(station) + (station.StepForwardChecked ? " - AutoStep On" : ""));
            if (IndexRecord::IsTrue(rec.Deleted)) {
                window.Panel[2]->setVisible(true);
                window.Panel[2]->setText("Deleted");
                window.cmdDeleteFile->setText("Unde&lete File");
            } else {
                window.Panel[2]->setVisible(false);
                window.cmdDeleteFile->setText("De&lete File");
            }
            window.cmdMarkRedo->setText(IndexRecord::IsTrue(rec.MarkedForRescan) ? "Un&mark File" : "&Mark File");
            const bool enhanced = IndexRecord::IsTrue(rec.Enhanced);
            window.mcPrintEnhanced->setEnabled(enhanced);
            window.Command8->setEnabled(enhanced);

            // The stored name must match the name on disk character for character.
            const QString storedName = QFile::decodeName(QByteArray::fromStdString(nativeImage)).section('/', -1);
            if (storedName != reported) {
                LoadDefaultPicture(station, view0);
                view0->Refresh();
                LoadDefaultPicture(station, view1);
                view1->SetFitMode(0);
            } else {
                view0->setVisible(true);
                view0->SetFileName(Quoted(QFile::decodeName(QByteArray::fromStdString(nativeImage))));
                if (station.FixedImageMode != 0) {
                    if (enhanced) {
                        view1->setVisible(true);
                        view1->SetFileName(
                            Quoted(QFile::decodeName(QByteArray::fromStdString(station.Native(rec.EnhancedPathTrimmed())))));
                    } else {
                        view1->setVisible(false);
                    }
                }
            }
            view0->SetRotation(rec.RotationDegrees == 0 ? 1 : rec.RotationDegrees);
            view0->SetDisplayFlag(false);
            const QString zoom = window.Combo1->currentText();
            bool isNumber = false;
            const double percent = ToNumber(zoom, &isNumber);
            if (isNumber) {
                station.ZoomCode = int32_t(RoundHalfEven(percent));
                view0->SetZoom(station.ZoomCode);
                view0->Refresh();
            } else if (zoom.toUpper() == "BEST FIT") {
                station.ZoomCode = -1;
                view0->SetFitMode(1);
            } else if (zoom.toUpper() == "FIT TO WIDTH") {
                station.ZoomCode = -2;
                view0->SetFitMode(0);
            }
            view0->SetDisplaySetting(32555);
            view1->SetDisplaySetting(32555);
            view1->SetRotation(view0->Rotation());
            view1->SetFitMode(view0->FitMode());
            view1->SetZoom(view0->Zoom());
            view1->Refresh();
        } else {
            window.mcPrintImage->setEnabled(false);
            LoadDefaultPicture(station, view0);
            view0->SetFitMode(1);
            view0->Refresh();
            window.Panel[2]->setText("N/A");
            window.Panel[1]->setText("N/A");
            window.Panel[0]->setText("File not found: " + imagePath);
            const QByteArray storedEnhanced = rec.EnhancedPathTrimmed();
            if (modDebugLog::FileExists(station.Native(storedEnhanced))) {
                view1->SetFileName(
                    Quoted(QFile::decodeName(QByteArray::fromStdString(station.Native(storedEnhanced)))));
                window.Panel[0]->setText("Only enhanced image found: " + QFile::decodeName(storedEnhanced));
            } else {
                window.mcPrintEnhanced->setEnabled(false);
            }
        }
        Finish(station, window);
        view0->Refresh();
    } catch (const SystemError& e) {
        if (e.number == ErrorNumber::InvalidPicture)
            window.Panel[0]->setText("Invalid file format.");
        if (!QDir(station.ProgramFolder()).entryList(QDir::Files).contains("default.bmp")) {
            station.prompts.MessageBox(
                "There has been an error with the program.  The file 'Default.BMP' in this programs directory is "
                "unable to be found.  This file is not needed, however, I would rather get the image displayed to "
                "me then getting this stupid little message box everytime.",
                "Vantrel", Prompts::OkOnly);
        } else {
            try {
                LoadDefaultPicture(station, view0);
                view0->Refresh();
            } catch (const SystemError&) {
                // the default picture itself cannot be shown: nothing more to try
            }
        }
        Finish(station, window);
    }
}

void ZoomChoice(Station& station, frmMain& window, const QString& text) {
    bool isNumber = false;
    const double percent = ToNumber(text, &isNumber);
    if (isNumber) {
        station.ZoomCode = int32_t(RoundHalfEven(percent));
        for (ImageView* v : window.ImageView1) {
            v->SetZoom(station.ZoomCode);
            v->Refresh();
        }
    } else if (text.toUpper() == "BEST FIT") {
        station.ZoomCode = -1;
        for (ImageView* v : window.ImageView1)
            v->SetFitMode(1);
    } else if (text.toUpper() == "FIT TO WIDTH") {
        station.ZoomCode = -2;
        for (ImageView* v : window.ImageView1)
            v->SetFitMode(0);
    }
    ShowCurrentRecord(station, window);
}

void FixedImageModeChoice(Station& station, frmMain& window, int mode) {
    station.FixedImageMode = int16_t(mode);
    window.ImageView1[1]->setVisible(mode != 0);
    window.UpdateActions();
    window.ApplyLayout();
    window.update();
}

} // namespace RecordDisplay
