/*
 * Shows the station's current record in the review window: both image views, the caption, the
 * status panels and the buttons. ShowCurrentRecord does the main work. It disables the window,
 * looks the stored path up on disk without regard to letter case, then loads the image, or the
 * default picture when the file is missing or its name differs from the stored one. Zoom and
 * rotation are set on the first view and copied to the second, and the neighbouring pages are
 * queued for decoding. Its normal, no-index and SystemError paths end in Finish, which restores
 * the cursor and enables the window unless a job is running.
 */
#include "review/Display.h"

#include "components/imageview/ImageView.h"
#include "platform/Events.h"
#include "platform/FileNames.h"
#include "platform/Fs.h"
#include "platform/Numbers.h"
#include "platform/Prompts.h"
#include "platform/SystemError.h"
#include "review/ReviewWindow.h"
#include "store/RecordFile.h"
#include "store/Station.h"
#include "support/modDebugLog.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <fcntl.h>
#include <unistd.h>

namespace RecordDisplay {

namespace {

// Each SetFileName and Prefetch call in this code passes its paths in this quoted form.
QString Quoted(const QString& path) {
    return "\"" + path + "\"";
}

// An empty name counts as hidden, so Find refuses a path that ends in a slash.
bool Hidden(const QString& name) {
    return name.isEmpty() || name.startsWith('.');
}

// The entry a file system that ignores letter case would open for the path:
// the path itself when it exists, otherwise each part matched without regard
// to case. Empty when there is none.
QString FindIgnoringCase(const QString& path) {
    if (QFileInfo::exists(path))
        return path;
    // With only /scans/a.tif on disk, "/Scans/A.TIF" starts as "/", grows to "/scans/" and ends as
    // "/scans/a.tif". Empty parts are skipped, so the leading slash has to be put in beforehand
    // and doubled slashes collapse.
    const QStringList parts = path.split('/');
    QString found = path.startsWith('/') ? QString("/") : QString();
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        if (part.isEmpty() || part == ".")
            continue;
        const QString exact = found + part;
        // The listing below leaves out "..", so that part is accepted without a lookup.
        if (part == ".." || QFileInfo::exists(exact)) {
            found = exact + (i + 1 < parts.size() ? "/" : "");
            continue;
        }
        // A relative path has nothing in found at its first part, so the search starts in the
        // working directory.
        const QDir folder(found.isEmpty() ? QString(".") : found);
        QString match;
        // Sorted by name, so that when several entries differ only in case the choice does not
        // depend on the order the file system lists them in.
        for (const QString& entry :
             folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name))
            if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                match = entry;
                break;
            }
        if (match.isEmpty())
            return {};
        found += match + (i + 1 < parts.size() ? "/" : "");
    }
    return found;
}

// The result of Find. Not found is the default state, with both strings empty; reported holds the
// bare file name, while actual includes the folder.
struct OnDisk {
    bool exists = false;
    QString reported; // the file name as the file system reports it
    QString actual;   // the path to open
};

// Whether a visible file of the path exists, and the name the file system
// reports for it: the entry itself, or for a wildcard pattern the first
// matching visible file. Letter case is ignored in finding it, as the stations
// that wrote the indexes did; the name check compares it afterwards.
OnDisk Find(const std::string& nativePath) {
    // An embedded zero byte is refused because the system's file calls would end the path there
    // and look at a different file.
    OnDisk out;
    if (nativePath.empty() || nativePath.find('\0') != std::string::npos)
        return out;
    const QString path = fs::DecodeName(QByteArray::fromStdString(nativePath));
    // Without a slash, cut is -1 and the whole path is taken as the name.
    const int cut = path.lastIndexOf('/');
    const QString name = path.mid(cut + 1);
    if (Hidden(name))
        return out;
    if (name.contains('*') || name.contains('?')) {
        // The folder part keeps its trailing slash. A pattern without a folder is looked up in the
        // working directory.
        const QString folder = FindIgnoringCase(cut >= 0 ? path.left(cut + 1) : QString("./"));
        if (folder.isEmpty())
            return out;
        const QStringList hits =
            QDir(folder).entryList({name}, QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
        for (const QString& hit : hits) {
            if (!Hidden(hit)) {
                out = {true, hit, QDir(folder).filePath(hit)};
                return out;
            }
        }
        return out;
    }
    // An exact hit avoids listing folders. The search can also end at a directory, which is why
    // the result is tested again for being a regular file.
    const QString actual = fs::IsRegularFile(nativePath) ? path : FindIgnoringCase(path);
    if (actual.isEmpty() || !fs::IsRegularFile(fs::EncodeName(actual).toStdString()))
        return out;
    const QString reported = actual.mid(actual.lastIndexOf('/') + 1);
    if (Hidden(reported))
        return out;
    out = {true, reported, actual};
    return out;
}

// A path to open: as it stands when it exists, else found ignoring letter case.
QString Openable(const std::string& nativePath) {
    // A path that is not found comes back unchanged, not empty, so a caller that needs to know
    // whether the file is there must test it separately.
    const QString path = fs::DecodeName(QByteArray::fromStdString(nativePath));
    const QString found = FindIgnoringCase(path);
    return found.isEmpty() ? path : found;
}

// The pages of the records before and after the current one are decoded
// ahead on a worker thread, so that stepping to them does not wait for the
// decode. The two records are only read from the index file; the record state
// is not touched.
void PrefetchNeighbours(Station& station, ReviewWindow& window) {
    const std::string index = QFile::encodeName(station.OpenIndexPath).toStdString();
    // Decoding ahead is only a gain in speed, so an index that cannot be opened here is passed
    // over without a message.
    const int fd = ::open(index.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    QStringList images, enhanced;
    for (const int32_t n : {station.CurrentRecordNumber + 1, station.CurrentRecordNumber - 1}) {
        // At record 1 the previous number is 0, and at the last record the next one is past the
        // count; both are skipped.
        if (n < 1 || n > station.RecordCount)
            continue;
        IndexRecord r;
        if (!record_file::ReadRecord(fd, n, r))
            continue;
        const std::string native = station.Native(r.ImagePathTrimmed());
        const OnDisk image = Find(native);
        // The same exact name comparison as in ShowCurrentRecord: a page that would be replaced by
        // the default picture is not worth decoding.
        if (image.exists &&
            fs::DecodeName(QByteArray::fromStdString(native)).section('/', -1) == image.reported)
            images << Quoted(image.actual);
        if (station.FixedImageMode != 0 && IndexRecord::IsTrue(r.Enhanced))
            enhanced << Quoted(Openable(station.Native(r.EnhancedPathTrimmed())));
    }
    ::close(fd);
    // The lists now hold all that was needed from the index, so the descriptor is already closed
    // when the views are called.
    window.ImageView1[0]->Prefetch(images);
    if (station.FixedImageMode != 0)
        window.ImageView1[1]->Prefetch(enhanced);
}

void LoadDefaultPicture(Station& station, ImageView* view) {
    // SetFileName can end in a SystemError for this picture too, so callers need a handler around
    // it.
    view->SetFileName(Quoted(station.ProgramFile("default.bmp")));
}

void Finish(Station& station, ReviewWindow& window) {
    // A running or paused job keeps the window: only its progress dialog answers.
    window.setEnabled(station.JobsRunning == 0);
    station.events.SetBusyCursor(false);
    window.update();
}

} // namespace

QString Caption(const Station& station) {
    const QString path = station.OpenIndexPath;
    // Both separators are looked for, so "C:\Jobs\Day.idx" and "/jobs/Day.idx" both give
    // "Day.idx". With neither, cut is -1 and the whole path is shown.
    const int cut = std::max(path.lastIndexOf('\\'), path.lastIndexOf('/'));
    return "Vantrel - " + path.mid(cut + 1) + " - " + FormatNumber(station.CurrentRecordNumber, "#,###,##0") +
           " of " + FormatNumber(station.RecordCount, "#,###,##0");
}

void ShowCurrentRecord(Station& station, ReviewWindow& window) {
    ImageView* view0 = window.ImageView1[0];
    ImageView* view1 = window.ImageView1[1];
    station.events.SetBusyCursor(true);
    // Disabled before events are processed below, so that clicks and keys cannot reach the window
    // while it is half updated. Finish undoes this.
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

    // The delay is counted in rounds of event processing, not in time. A RefreshDelay of 0 still
    // gives one round, a negative one gives none, and MaxRefreshDelay caps it. With
    // StepForwardChecked set there is no delay.
    if (!station.StepForwardChecked)
        for (int64_t i = 0, n = std::min(station.RefreshDelay, Station::MaxRefreshDelay); i <= n; ++i)
            station.events.YieldEvents();

    const IndexRecord& rec = station.CurrentRecord;
    try {
        // Set before the file is looked up, so a record whose image is missing still gets its
        // caption.
        window.setWindowTitle(Caption(station));
        if (station.WaitDialog && station.WaitDialog->isVisible())
            station.WaitDialog->setWindowTitle("Please wait... [" +
                                               FormatNumber(station.CurrentRecordNumber, "#,###,##0") + "]");

        const QByteArray storedImage = rec.ImagePathTrimmed();
        const QString imagePath = QFile::decodeName(storedImage);
        const std::string nativeImage = station.Native(storedImage);
        const OnDisk image = Find(nativeImage);

        if (image.exists) {
            // Dividing by 1024.0 keeps the fraction: 1536 bytes are 1.5 kbytes.
            window.Panel[1]->setText(FormatNumber(rec.FileSize / 1024.0, "#,##0.0 kbytes"));
            window.Panel[0]->setText("File: " + imagePath);
            window.mcPrintImage->setEnabled(true);
            window.setWindowTitle(Caption(station) + (station.StepForwardChecked ? " - AutoStep On" : ""));
            // The panel shows the state, while the button names the action that reverses it.
            if (IndexRecord::IsTrue(rec.Deleted)) {
                window.Panel[2]->setVisible(true);
                window.Panel[2]->setText("Deleted");
                window.cmdDeleteFile->setText("Unde&lete File");
            } else {
                window.Panel[2]->setVisible(false);
                window.cmdDeleteFile->setText("De&lete File");
            }
            window.cmdMarkRedo->setText(IndexRecord::IsTrue(rec.MarkedForRescan) ? "Un&mark File"
                                                                                 : "&Mark File");
            const bool enhanced = IndexRecord::IsTrue(rec.Enhanced);
            window.mcPrintEnhanced->setEnabled(enhanced);
            window.Command8->setEnabled(enhanced);

            // The stored name must match the name on disk character for character.
            const QString storedName =
                fs::DecodeName(QByteArray::fromStdString(nativeImage)).section('/', -1);
            // Find ignores letter case, so a stored "Page1.tif" is found as "PAGE1.TIF" but stops
            // here, and both views get the default picture. A wildcard path such as "0001.*" that
            // matched "0001.tif" ends the same way.
            if (storedName != image.reported) {
                LoadDefaultPicture(station, view0);
                view0->Refresh();
                LoadDefaultPicture(station, view1);
                view1->SetFitMode(0);
            } else {
                view0->setVisible(true);
                view0->SetFileName(Quoted(image.actual));
                // In mode 0 the second view's file is not loaded. In the other modes the view is
                // hidden for a record without an enhanced image, so that the previous record's
                // picture does not stay beside the new one.
                if (station.FixedImageMode != 0) {
                    if (enhanced) {
                        view1->setVisible(true);
                        view1->SetFileName(Quoted(Openable(station.Native(rec.EnhancedPathTrimmed()))));
                    } else {
                        view1->setVisible(false);
                    }
                }
            }
            view0->SetRotation(rec.RotationDegrees == 0 ? 1 : rec.RotationDegrees);
            view0->SetDisplayFlag(false);
            // The zoom is read afresh from the list for each record. Text that is neither a number
            // nor one of the two fit names leaves ZoomCode as it was.
            const QString zoom = window.Combo1->currentText();
            bool isNumber = false;
            const double percent = ToNumber(zoom, &isNumber);
            if (isNumber) {
                station.ZoomCode = int32_t(RoundHalfEven(percent));
                view0->SetZoom(station.ZoomCode);
                view0->Refresh();
            } else if (zoom.toUpper() == "BEST FIT") {
                // Negative codes stand for the fit modes, -1 for best fit and -2 for fit to width;
                // a number from the list is stored as the percentage itself. ZoomChoice uses the
                // same codes.
                station.ZoomCode = -1;
                view0->SetFitMode(1);
            } else if (zoom.toUpper() == "FIT TO WIDTH") {
                station.ZoomCode = -2;
                view0->SetFitMode(0);
            }
            view0->SetDisplaySetting(32555);
            view1->SetDisplaySetting(32555);
            // Copied from the first view, so this must stay below the rotation and zoom steps that
            // set it up.
            view1->SetRotation(view0->Rotation());
            view1->SetFitMode(view0->FitMode());
            view1->SetZoom(view0->Zoom());
            view1->Refresh();
            // Comes last, after the current record's own files have been given to the views.
            PrefetchNeighbours(station, window);
        } else {
            window.mcPrintImage->setEnabled(false);
            LoadDefaultPicture(station, view0);
            view0->SetFitMode(1);
            view0->Refresh();
            window.Panel[2]->setText("N/A");
            window.Panel[1]->setText("N/A");
            window.Panel[0]->setText("File not found: " + imagePath);
            const QByteArray storedEnhanced = rec.EnhancedPathTrimmed();
            // The enhanced file is tried whatever the record's Enhanced flag says, since it may be
            // the only picture left.
            const QString enhancedPath = Openable(station.Native(storedEnhanced));
            // Openable also returns paths that do not exist, hence this test before loading.
            if (modDebugLog::FileExists(fs::EncodeName(enhancedPath).toStdString())) {
                view1->SetFileName(Quoted(enhancedPath));
                window.Panel[0]->setText("Only enhanced image found: " + QFile::decodeName(storedEnhanced));
            } else {
                window.mcPrintEnhanced->setEnabled(false);
            }
        }
        Finish(station, window);
        view0->Refresh();
    } catch (const SystemError& e) {
        // The handler goes on after setting this text, so an unreadable image also gets the
        // default picture in its place.
        if (e.number == ErrorNumber::InvalidPicture)
            window.Panel[0]->setText("Invalid file format.");
        // Loading the default picture again makes sense only if it is in the program folder;
        // otherwise the operator is told that it is missing.
        if (!QDir(station.ProgramFolder()).entryList(QDir::Files).contains("default.bmp")) {
            station.prompts.MessageBox("There has been an error with the program.  The file 'Default.BMP' in "
                                       "this programs directory is "
                                       "unable to be found.  This file is not needed, however, I would "
                                       "rather get the image displayed to "
                                       "me then getting this stupid little message box everytime.",
                                       "Vantrel", Prompts::OkOnly);
        } else {
            // This load can fail as well. An exception leaving the handler would skip Finish, and
            // the window would stay disabled under the busy cursor.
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

// Applies the choice to both views and then shows the whole record again. That second step takes
// its zoom from Combo1, not from the text given here, so the two have to agree for the choice to
// last.
void ZoomChoice(Station& station, ReviewWindow& window, const QString& text) {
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

void FixedImageModeChoice(Station& station, ReviewWindow& window, int mode) {
    station.FixedImageMode = int16_t(mode);
    // No picture is loaded in this function; ShowCurrentRecord gives the second view its file when
    // it runs with a mode other than 0.
    window.ImageView1[1]->setVisible(mode != 0);
    window.UpdateActions();
    window.ApplyLayout();
    window.update();
}

} // namespace RecordDisplay
