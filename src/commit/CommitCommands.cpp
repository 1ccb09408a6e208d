#include "commit/CommitCommands.h"

#include "components/imageview/DisplayPage.h"
#include "components/imageview/ImageSaver.h"
#include "components/imageview/ImageView.h"
#include "jobs/BatchJob.h"
#include "jobs/ProgressBar.h"
#include "jobs/RecordPipeline.h"
#include "jobs/frmBatchSettings.h"
#include "jobs/frmStatusDialog.h"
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
#include <sys/stat.h>
#include <unistd.h>

namespace Commit {

namespace {

const QString AppTitle = "Vantrel";
const char* const Canceled = QT_TRANSLATE_NOOP("Commit", "Operation has been canceled.");

void CloseViews(Station& station) {
    if (!station.Ui)
        return;
    for (int i = 0; i < 2; ++i)
        if (ImageView* view = station.Ui->View(i))
            view->CloseImage();
}

// Writes the image as shown, turned by the record's rotation. View 0 saves it
// when it holds this very file at this turn; otherwise (no window, or the view
// fell back to the default picture) the file is turned directly, so that no
// other picture is ever written over it.
void SaveShown(Station& station, const std::string& image) {
    const int turns = imageview::QuarterTurns(station.CurrentRecord.RotationDegrees);
    ImageView* view = station.Ui ? station.Ui->View(0) : nullptr;
    if (view && view->HasImage() && imageview::QuarterTurns(view->Rotation()) == turns &&
        SameFile(QFile::encodeName(view->FileName()).toStdString(), image)) {
        view->SetSaveSetting(1);
        view->SetSaveFlag(1);
        view->SaveImage();
        return;
    }
    imageview::SaveTurned(image, turns);
}

void RemoveQuietly(const std::string& path) {
    ::unlink(path.c_str());
}

// The file name part of a stored path, after the last separator of either kind.
QString FilePart(const QString& path) {
    const int32_t cut = std::max(modDebugLog::InStrLast(path, "\\"), modDebugLog::InStrLast(path, "/"));
    return cut > 0 ? path.mid(cut) : path;
}

// CommandBusy while a commit runs, false again however it ends.
struct BusyScope {
    Station& station;
    explicit BusyScope(Station& s) : station(s) { station.CommandBusy = true; }
    ~BusyScope() { station.CommandBusy = false; }
};

// The progress dialog under its own caption for one commit command; the
// caption goes back to what it was when the job ends.
class CommitJob {
public:
    CommitJob(Station& station, const QString& caption, const QString& doing)
        : m_station(station), m_job(station, doing, 0, station.RecordCount) {
        m_caption = m_job.Dialog().windowTitle();
        m_job.Dialog().setWindowTitle(caption);
    }
    ~CommitJob() { Finish(); }

    frmStatusDialog& Dialog() { return m_job.Dialog(); }
    bool Canceled() const { return m_job.Canceled(); }
    void Yield() { m_job.Yield(); }

    // Before the record's commit: focus, the record's lines, the bar and DoTimes.
    void ShowRecord(int32_t number) {
        QWidget* window = m_station.Ui ? m_station.Ui->Window() : nullptr;
        frmStatusDialog& dialog = Dialog();
        if (!(window && window->isMinimized()))
            dialog.activateWindow();
        dialog.lblFile->setText(
            QCoreApplication::translate("Commit", "File: %1")
                .arg(FilePart(QFile::decodeName(m_station.CurrentRecord.ImagePathTrimmed()))));
        dialog.lblDoing->setText(
            QCoreApplication::translate("Commit", "Saving record %1 of %2")
                .arg(FormatNumber(number, "#,###,###"), FormatNumber(m_station.RecordCount, "#,###,###")));
        dialog.ProgressBar1->SetValue(number);
        dialog.DoTimes();
    }

    void Finish() {
        if (m_finished)
            return;
        m_finished = true;
        if (QWidget* dialog = m_station.StatusDialog.data())
            dialog->setWindowTitle(m_caption);
        m_job.Finish();
    }

private:
    Station& m_station;
    BatchJob m_job;
    QString m_caption;
    bool m_finished = false;
};

// The commit's records on the progress dialog: each record's lines as it starts.
class WindowProgress : public JobProgress {
public:
    explicit WindowProgress(CommitJob& job) : m_job(job) {}
    bool Canceled() override { return m_job.Canceled(); }
    void Started(int32_t number, const IndexRecord&) override { m_job.ShowRecord(number); }
    void Waiting() override { m_job.Yield(); }

private:
    CommitJob& m_job;
};

} // namespace

bool SameFile(const std::string& a, const std::string& b) {
    struct stat sa, sb;
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

void ExchangeFiles(const std::string& image, const std::string& enhanced) {
    const std::string enhancedCopy = fs::UniqueSibling(image, "enhanced");
    const std::string formerCopy =
        fs::UniqueSibling(fs::DirName(enhanced) + "/" + fs::BaseName(image), "former");
    fs::Copy(enhanced, enhancedCopy);
    try {
        fs::Copy(image, formerCopy);
        fs::Rename(enhancedCopy, image);
    } catch (...) {
        // Both pictures are still under their own names: the copies go.
        RemoveQuietly(enhancedCopy);
        RemoveQuietly(formerCopy);
        throw;
    }
    // Should this fail, the image's name already holds the enhanced picture
    // and the former image waits under its ".former" name.
    fs::Rename(formerCopy, enhanced);
}

void CommitFiles(IndexRecord& rec, const std::string& image, const std::string& enhanced,
                 const ViewHooks* views) {
    if (IndexRecord::IsTrue(rec.Deleted)) {
        if (views)
            views->close();
        if (modDebugLog::FileExists(image))
            fs::Remove(image);
        if (modDebugLog::FileExists(enhanced))
            fs::Remove(enhanced);
        rec.Deleted = -1;
        rec.Enhanced = 0;
        return;
    }

    if (modDebugLog::FileExists(image)) {
        if (views)
            views->saveShown(image);
        else
            imageview::SaveTurned(image, imageview::QuarterTurns(rec.RotationDegrees));
        // The file now holds the turn: shown or committed again, it must not turn twice.
        rec.RotationDegrees = 0;
    }
    // The views hold no file open here; they are emptied before the files are
    // moved. A record that was only saved keeps its view, which shows what the
    // file now holds, and the neighbouring page decoded ahead with it.
    if (views && IndexRecord::IsTrue(rec.Enhanced) && modDebugLog::FileExists(enhanced))
        views->close();

    if (IndexRecord::IsTrue(rec.Enhanced) && !modDebugLog::FileExists(image) &&
        modDebugLog::FileExists(enhanced)) {
        fs::Copy(enhanced, image);
        fs::Remove(enhanced);
        rec.Enhanced = 0;
    }
    if (IndexRecord::IsTrue(rec.Enhanced) && modDebugLog::FileExists(image) &&
        modDebugLog::FileExists(enhanced) && !SameFile(image, enhanced))
        ExchangeFiles(image, enhanced);
}

void CommitRecord(Station& station) {
    IndexRecord& rec = station.CurrentRecord;
    const ViewHooks views{[&] { CloseViews(station); },
                          [&](const std::string& image) { SaveShown(station, image); }};
    CommitFiles(rec, station.Native(rec.ImagePathTrimmed()), station.Native(rec.EnhancedPathTrimmed()),
                &views);
}

JobTally CommitRange(Station& station, const std::vector<int32_t>& numbers, int workers,
                     JobProgress& progress) {
    // No view may hold a file that a worker turns or moves.
    CloseViews(station);
    const auto prepare = [&](RecordTask& task) {
        const std::string image = station.Native(task.record.ImagePathTrimmed());
        const std::string enhanced = station.Native(task.record.EnhancedPathTrimmed());
        task.work = [image, enhanced](IndexRecord& rec) {
            CommitFiles(rec, image, enhanced, nullptr);
            return RecordOutcome::Done;
        };
    };
    return RecordPipeline::Run(station, numbers, {workers, true}, progress, prepare);
}

void ReportError(Station& station, const SystemError& error, bool currentImage) {
    QString text;
    switch (error.number) {
    case ErrorNumber::FileAlreadyExists:
        if (currentImage)
            text = QCoreApplication::translate(
                "Commit",
                "There was an internal error with this program.  Please contact technical support and "
                "tell them "
                "that you recieved this error, along with error code 58x01.");
        break;
    case ErrorNumber::PathFileAccess:
        text = QCoreApplication::translate(
            "Commit",
            "This program was unable to complete this operation.  There was an [Access] error returned from "
            "Windows.  Please make sure that you have the rights to continue with this process, or contact "
            "your system administrator.");
        break;
    case ErrorNumber::PermissionDenied:
        text = QCoreApplication::translate(
            "Commit",
            "You currently do not have the necessary rights to continue with this operation.  Please contact "
            "your system or network administrator before continuing.");
        break;
    default:
        break;
    }
    if (text.isEmpty())
        modDebugLog::ShowSystemError(station.prompts, error.number, QString::fromLocal8Bit(error.what()),
                                     QString::fromStdString(error.source));
    else
        station.prompts.MessageBox(text, QCoreApplication::translate("Commit", "Critical Error"),
                                   Prompts::OkOnly);
}

void ReportError(Station& station, const std::exception& error) {
    modDebugLog::ShowSystemError(station.prompts, 0, QString::fromLocal8Bit(error.what()), AppTitle);
}

bool IndexWritable(Station& station) {
    const std::string path = QFile::encodeName(station.OpenIndexPath).toStdString();
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return true; // a missing index is reported by the record access itself
    if ((st.st_mode & 0222) != 0 && ::access(path.c_str(), W_OK) == 0)
        return true;
    ReportError(station,
                SystemError(ErrorNumber::PermissionDenied,
                            "Permission denied: the index file " + path + " is read-only.", "Commit"),
                false);
    return false;
}

double RangeNumber(const QString& text) {
    return RoundHalfEven(Val(text));
}

bool ReadRange(Station& station, int32_t* start, int32_t* end) {
    frmBatchSettings& range = BatchSettings(station);
    // Only records of the index: a start of 0 would otherwise load the
    // current record (committing it twice undoes an exchange), an end past
    // the index would walk empty records.
    const double first = std::max(RangeNumber(range.txtStartingIndex->text()), 1.0);
    const double last = std::min(RangeNumber(range.txtEndingIndex->text()), double(station.RecordCount));
    if (!(first <= last)) {
        station.prompts.MessageBox(
            QCoreApplication::translate(
                "Commit", "There are no records from %1 to %2 in this index.  No record has been changed.")
                .arg(range.txtStartingIndex->text().trimmed(), range.txtEndingIndex->text().trimmed()),
            AppTitle, Prompts::OkOnly);
        return false;
    }
    *start = int32_t(first);
    *end = int32_t(last);
    return true;
}

void ProcessCurrentImage(Station& station) {
    if (station.prompts.MessageBox(
            QCoreApplication::translate("Commit", "Doing this will make changes to this index permanent. Are "
                                                  "you sure that you wish to do this?"),
            AppTitle, Prompts::YesNo) != Prompts::Yes) {
        station.prompts.MessageBox(QCoreApplication::translate("Commit", Canceled), AppTitle,
                                   Prompts::OkOnly);
        try {
            station.LoadRecord(0);
        } catch (const SystemError& e) {
            ReportError(station, e, true);
        }
        station.ShowCurrentRecord();
        return;
    }
    if (!IndexWritable(station))
        return;

    BusyScope busy(station);
    try {
        CommitJob job(station, QCoreApplication::translate("Commit", "Processing Image"),
                      QCoreApplication::translate("Commit", "Saving image"));
        if (job.Canceled()) {
            job.Finish();
            station.prompts.MessageBox(QCoreApplication::translate("Commit", Canceled), AppTitle,
                                       Prompts::OkOnly);
            job.Dialog().Canceled = false;
        } else {
            station.LoadRecord(0);
            station.ShowCurrentRecord();
            job.ShowRecord(station.CurrentRecordNumber);
            CommitRecord(station);
            job.Finish();
            station.prompts.MessageBox(
                QCoreApplication::translate(
                    "Commit", "This image file has been closed. All changes have been made permanent."),
                AppTitle, Prompts::OkOnly);
        }
        station.LoadRecord(0);
        station.ShowCurrentRecord();
    } catch (const SystemError& e) {
        station.CommandBusy = false;
        ReportError(station, e, true);
        station.ShowCurrentRecord();
    } catch (const std::exception& e) {
        station.CommandBusy = false;
        ReportError(station, e);
        station.ShowCurrentRecord();
    }
}

void ProcessMultipleImages(Station& station) {
    if (!AskBatchRange(station, QString::number(station.CurrentRecordNumber),
                       QString::number(station.RecordCount))) {
        station.prompts.MessageBox(QCoreApplication::translate("Commit", Canceled), AppTitle,
                                   Prompts::OkOnly);
        return;
    }
    int32_t start = 0, end = 0;
    if (!ReadRange(station, &start, &end))
        return;
    if (!IndexWritable(station))
        return;

    BusyScope busy(station);
    try {
        CommitJob job(station, QCoreApplication::translate("Commit", "Processing Images"),
                      QCoreApplication::translate("Commit", "Closing index file"));
        const std::vector<int32_t> numbers = RecordNumbers(start, end);
        WindowProgress progress(job);
        const JobTally tally = CommitRange(station, numbers, station.JobWorkers, progress);
        if (tally.stopped) {
            station.prompts.MessageBox(QCoreApplication::translate("Commit", Canceled), AppTitle,
                                       Prompts::OkOnly);
            job.Dialog().Canceled = false;
        }
        job.Finish();
        // The views were emptied for the workers: the last record committed is shown again.
        station.ShowCurrentRecord();
        station.CommandBusy = false;
        station.prompts.MessageBox(
            QCoreApplication::translate(
                "Commit", "This index file has been closed. All marked changes have been made permanent."),
            AppTitle, Prompts::OkOnly);
    } catch (const SystemError& e) {
        station.CommandBusy = false;
        ReportError(station, e, false);
        station.ShowCurrentRecord();
    } catch (const std::exception& e) {
        station.CommandBusy = false;
        ReportError(station, e);
        station.ShowCurrentRecord();
    }
}

} // namespace Commit
