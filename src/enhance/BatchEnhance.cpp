#include "enhance/BatchEnhance.h"

#include "components/cleanup/CleanupEngine.h"
#include "enhance/EnhanceJob.h"
#include "jobs/BatchJob.h"
#include "jobs/ProgressBar.h"
#include "jobs/frmBatchSettings.h"
#include "jobs/frmStatusDialog.h"
#include "platform/Clock.h"
#include "platform/Events.h"
#include "platform/Fs.h"
#include "platform/Numbers.h"
#include "platform/Prompts.h"
#include "platform/SystemError.h"
#include "store/Station.h"
#include "support/modDebugLog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <vector>

namespace BatchEnhance {

namespace {

const char* const Title = QT_TRANSLATE_NOOP("BatchJob", "Batch Processing - Intelligent Cropping");

QWidget* MainWindow(Station& station) {
    return station.Ui ? station.Ui->Window() : nullptr;
}

// Later of the two separators a stored path may use; 0 when it has neither.
int32_t LastSeparator(const QString& text) {
    return std::max({0, modDebugLog::InStrLast(text, "\\"), modDebugLog::InStrLast(text, "/")});
}

EnhanceJob::Options ReadOptions(Station& station, frmBatchSettings& range, Form form) {
    EnhanceJob::Options o;
    o.form = form;
    o.size.on = form == Form::Full ? range.Check2->isChecked() : range.SpecialProcessing;
    o.size.option = range.cmbFileSizeOption->currentData().toString();
    o.size.limitKb = Val(range.txtFileSize->text());
    o.skipEnhanced = form == Form::Full && range.chkSkipExistingFix->isChecked();
    o.workers = station.JobWorkers;
    return o;
}

QString ClosingMessage(int failed) {
    QString text = QCoreApplication::translate("BatchJob", "Batch processing job has been completed.");
    if (failed == 1)
        text += QCoreApplication::translate(
            "BatchEnhance", "\r\n\r\n1 image could not be enhanced; its record was left as it was.");
    else if (failed > 1)
        text += QCoreApplication::translate(
                    "BatchEnhance",
                    "\r\n\r\n%1 images could not be enhanced; their records were left as they were.")
                    .arg(failed);
    return text;
}

// Steps 4.2 to 4.6 of the full job: the dialog follows the record shown.
void ShowProgress(Station& station, BatchJob& job, const QString& image, int32_t last) {
    frmStatusDialog& dialog = job.Dialog();
    dialog.KeepOnTop();
    const QString percent = FormatNumber(100.0 * station.CurrentRecordNumber / last, "#0.00");
    if (dialog.isMinimized()) {
        // Minimised, the caption is all the operator sees of the job.
        dialog.setWindowTitle(QCoreApplication::translate(
                                  "BatchEnhance", "Enhancement Status - Record: %1 of %2 - %3% completed")
                                  .arg(FormatNumber(station.CurrentRecordNumber, "#,###,##0"),
                                       FormatNumber(station.RecordCount, "#,###,##0"), percent));
    } else {
        dialog.setWindowTitle(QCoreApplication::translate("BatchEnhance", "Vantrel - Enhancement Status"));
        dialog.lblFile->setText(LastFolderAndName(image));
        dialog.lblDoing->setText(QCoreApplication::translate(
                                     "BatchEnhance", "Batch Processing - Image Enhancement - %1 % completed")
                                     .arg(percent));
        dialog.ProgressBar1->SetValue(station.CurrentRecordNumber);
        dialog.DoTimes();
        job.Dialog().update();
    }
    // Paused, no new record starts; the caption says why.
    if (!job.Canceled() && job.Dialog().Paused())
        job.Dialog().setWindowTitle(
            QCoreApplication::translate("BatchEnhance", "Vantrel - Enhancement Paused"));
    job.Yield();
}

// The job as the progress dialog shows it: the full job follows each record
// on screen and honours Pause; both stop starting records on Cancel.
class WindowProgress : public JobProgress {
public:
    WindowProgress(Station& station, BatchJob& job, Form form, int32_t last)
        : m_station(station), m_job(job), m_form(form), m_last(last) {}

    bool Canceled() override { return m_job.Canceled(); }
    bool Paused() override {
        if (m_form != Form::Full || m_job.Canceled() || !m_job.Dialog().Paused())
            return false;
        m_job.Dialog().setWindowTitle(
            QCoreApplication::translate("BatchEnhance", "Vantrel - Enhancement Paused"));
        return true;
    }
    void Stored(int32_t number, RecordOutcome) override {
        if (m_form != Form::Full)
            return;
        // As the record is left the display moves on to the next number.
        m_station.CurrentRecordNumber = number + 1;
        m_station.ShowCurrentRecord();
    }
    void Waiting() override {
        // The pause sleeps through the clock, yielding all the while.
        if (Paused())
            m_station.clock.Wait(0.05, m_station.events);
        else
            m_job.Yield();
    }
    void Started(int32_t number, const IndexRecord& rec) override {
        const QString image = QFile::decodeName(rec.ImagePathTrimmed());
        if (m_form == Form::Full) {
            m_station.ShowCurrentRecord();
            ShowProgress(m_station, m_job, image, m_last);
            return;
        }
        m_job.ShowRecord(image, number);
        m_job.Dialog().lblTimeTook->setText(QFile::decodeName(rec.EnhancedPathTrimmed()));
        m_job.Dialog().update();
        m_job.Yield();
    }

private:
    Station& m_station;
    BatchJob& m_job;
    Form m_form;
    int32_t m_last;
};

// The dialog serves other jobs after this one; its running status must not
// stay in its caption for them.
void RestoreCaption(BatchJob& job, Form form) {
    if (form == Form::Full)
        job.Dialog().setWindowTitle(frmStatusDialog::tr("Please Wait...."));
}

} // namespace

bool SizeFilterPasses(const QString& option, double limitKb, int64_t length, Form form) {
    const double limit = limitKb * 1024.0;
    if (option == "more then")
        return double(length) > limit;
    if (option == "less then")
        return double(length) < limit;
    if (option == "equal to")
        return form == Form::Full ? double(length / 1024) == limitKb : double(length) / 1024.0 == limitKb;
    return true;
}

QString LastFolderAndName(const QString& path) {
    const int32_t last = LastSeparator(path);
    if (last <= 1)
        return path;
    const int32_t before = LastSeparator(path.left(last - 1));
    return before > 0 ? path.mid(before - 1) : path;
}

void Run(Station& station, Form form) {
    const auto records = AskWholeIndexRange(station);
    if (!records)
        return;
    const auto [first, last] = *records;
    frmBatchSettings& range = BatchSettings(station);
    const EnhanceJob::Options options = ReadOptions(station, range, form);

    // Every job starts with Canceled cleared, so that a cancel left over from
    // an earlier job cannot turn this one into a no-op reported as completed.
    BatchJob job(station, QCoreApplication::translate("BatchJob", Title), first, last,
                 {BatchJob::End::Hide, form == Form::Full ? MainWindow(station) : nullptr});
    int failed = 0;
    try {
        const std::vector<int32_t> numbers = RecordNumbers(first, last);
        WindowProgress progress(station, job, form, last);
        const JobTally tally =
            EnhanceJob::Run(station, numbers, station.Engine().Settings(), options, progress);
        failed = tally.failed;
        // One past the last record handled.
        station.CurrentRecordNumber = first + tally.done + tally.skipped + tally.failed;
    } catch (const SystemError& e) {
        const int32_t at = station.CurrentRecordNumber;
        station.CurrentRecordNumber = std::min(at, station.RecordCount);
        RestoreCaption(job, form);
        job.Finish();
        station.prompts.MessageBox(
            QCoreApplication::translate("BatchJob", "The batch job has stopped at record %1.\r\n\r\n%2")
                .arg(at)
                .arg(QString::fromStdString(e.description())),
            QCoreApplication::translate("BatchJob", "Batch Processing - Error"), Prompts::OkOnly);
        job.Dialog().Canceled = false;
        return;
    }
    // One past the last record handled, but never past the end of the index.
    station.CurrentRecordNumber = std::min(station.CurrentRecordNumber, station.RecordCount);
    RestoreCaption(job, form);
    job.Finish();
    station.prompts.MessageBox(ClosingMessage(failed), QCoreApplication::translate("BatchJob", Title),
                               Prompts::OkOnly);
    job.Dialog().Canceled = false;
}

QString ChooseSettingsFile(Station& station) {
    for (;;) {
        const QString chosen = station.prompts.OpenFileDialog(
            QCoreApplication::translate("BatchEnhance", "Select Enhancement Settings"),
            QCoreApplication::translate("CleanupSettingsDialog",
                                        "Enhancement Settings (*.INI)|*.INI|All Files (*.*)|*.*"),
            {});
        if (chosen.isEmpty())
            return {};
        // The name must be there as chosen, letter case included.
        const QFileInfo info(chosen);
        if (info.isFile() &&
            info.dir().entryList(QDir::Files | QDir::Hidden | QDir::System).contains(info.fileName()))
            return chosen;
        station.prompts.MessageBox(
            QCoreApplication::translate("BatchEnhance",
                                        "The selected file does not exist.  Please select an existing file."),
            QCoreApplication::translate("BatchEnhance", "File does not exist."), Prompts::OkOnly);
    }
}

void CurrentSettings(Station& station) {
    Run(station, Form::Full);
}

void LoadSettings(Station& station) {
    const QString file = ChooseSettingsFile(station);
    if (file.isEmpty())
        return;
    try {
        station.Engine().LoadSettings(file);
    } catch (const SystemError& e) {
        // Running on other settings than the ones chosen would overwrite
        // enhanced images with results the operator did not ask for.
        station.prompts.MessageBox(
            QCoreApplication::translate("BatchEnhance", "The enhancement settings could not be loaded from "
                                                        "%1.\r\n\r\n%2\r\n\r\nNo image has been enhanced.")
                .arg(file, QString::fromStdString(e.description())),
            QCoreApplication::translate("BatchJob", "Batch Processing - Error"), Prompts::OkOnly);
        return;
    }
    Run(station, Form::Plain);
}

void CustomSettings(Station& station) {
    // Cancel in the settings dialog keeps the settings the engine has.
    station.Engine().ShowSettingsDialog();
    Run(station, Form::Plain);
}

} // namespace BatchEnhance
