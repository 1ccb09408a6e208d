#include "enhance/BatchEnhance.h"

#include "components/cleanup/CleanupEngine.h"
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

// The size filter as the range dialog holds it while the job runs.
struct SizeFilter {
    bool on = false;
    QString option;
    double limitKb = 0;
};

struct Options {
    SizeFilter size;
    bool skipEnhanced = false;
};

Options ReadOptions(frmBatchSettings& range, Form form) {
    Options o;
    o.size.on = form == Form::Full ? range.Check2->isChecked() : range.SpecialProcessing;
    o.size.option = range.cmbFileSizeOption->currentData().toString();
    o.size.limitKb = Val(range.txtFileSize->text());
    o.skipEnhanced = form == Form::Full && range.chkSkipExistingFix->isChecked();
    return o;
}

bool Passes(const SizeFilter& filter, const std::string& nativeImage, Form form) {
    if (!filter.on)
        return true;
    int64_t length = 0;
    // A length that cannot be read lets the record through; the engine then says why.
    if (!fs::FileLengthNoThrow(nativeImage, &length))
        return true;
    return SizeFilterPasses(filter.option, filter.limitKb, length, form);
}

// The full job's enhanced-path rule: a path never filled in (empty, or
// starting with code 0) is named after the image; a recorded one is kept.
// The plain job names every record's enhanced image after its image.
void NameEnhancedImage(IndexRecord& rec, Form form) {
    const QByteArray recorded = rec.EnhancedPathTrimmed();
    const bool unfilled = recorded.isEmpty() || recorded.at(0) == '\0';
    if (form == Form::Plain || unfilled)
        rec.SetEnhancedPath(rec.ImagePathTrimmed() + ".fix");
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
    while (!job.Canceled() && job.Dialog().Paused()) {
        job.Dialog().setWindowTitle(
            QCoreApplication::translate("BatchEnhance", "Vantrel - Enhancement Paused"));
        station.clock.Wait(0.05, station.events);
    }
    job.Yield();
}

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
    if (!AskBatchRange(station, "1", QString::number(station.RecordCount)))
        return;
    const auto records = RecordRange(station);
    if (!records)
        return;
    const auto [first, last] = *records;
    frmBatchSettings& range = BatchSettings(station);
    const Options options = ReadOptions(range, form);

    // Every job starts with Canceled cleared, so that a cancel left over from
    // an earlier job cannot turn this one into a no-op reported as completed.
    BatchJob job(station, QCoreApplication::translate("BatchJob", Title), first, last,
                 {BatchJob::End::Hide, form == Form::Full ? MainWindow(station) : nullptr});
    int failed = 0;
    try {
        station.CurrentRecordNumber = first;
        while (station.CurrentRecordNumber <= last && !job.Canceled()) {
            station.LoadRecord(0);
            if (station.HeldRecordNumber != station.CurrentRecordNumber)
                throw SystemError(ErrorNumber::PathFileAccess,
                                  QCoreApplication::translate(
                                      "BatchJob", "The index file has fewer records than when it was opened.")
                                      .toStdString(),
                                  "BatchEnhance");
            IndexRecord& rec = station.CurrentRecord;
            const QByteArray image = rec.ImagePathTrimmed();
            if (form == Form::Full) {
                station.ShowCurrentRecord();
                ShowProgress(station, job, QFile::decodeName(image), last);
            }
            const bool skip = options.skipEnhanced && IndexRecord::IsTrue(rec.Enhanced);
            if (!skip) {
                const IndexRecord before = rec;
                NameEnhancedImage(rec, form);
                const QByteArray enhanced = rec.EnhancedPathTrimmed();
                if (form == Form::Plain) {
                    job.ShowRecord(QFile::decodeName(image), station.CurrentRecordNumber);
                    job.Dialog().lblTimeTook->setText(QFile::decodeName(enhanced));
                    job.Dialog().update();
                    job.Yield();
                }
                const std::string nativeImage = station.Native(image);
                bool made = false;
                if (Passes(options.size, nativeImage, form)) {
                    // The engine replaces the old enhanced image in one rename,
                    // so a failing call leaves it as it was.
                    try {
                        station.Engine().ProcessFile(nativeImage, station.Native(enhanced), false);
                        rec.Enhanced = -1;
                        made = true;
                    } catch (const std::exception&) {
                        ++failed;
                    }
                }
                // A record claims only an enhanced image that was made.
                if (!made) {
                    rec.Enhanced = before.Enhanced;
                    rec.EnhancedPath = before.EnhancedPath;
                }
            }
            ++station.CurrentRecordNumber;
            if (form == Form::Full)
                station.ShowCurrentRecord();
        }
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
