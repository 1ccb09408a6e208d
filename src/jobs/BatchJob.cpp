#include "jobs/BatchJob.h"

#include "jobs/HeldRecord.h"
#include "jobs/OwnedWindow.h"
#include "jobs/ProgressBar.h"
#include "jobs/frmBatchSettings.h"
#include "jobs/frmStatusDialog.h"
#include "platform/Events.h"
#include "platform/Numbers.h"
#include "platform/Prompts.h"
#include "store/Station.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cmath>

namespace {
QWidget* MainWindow(Station& station) {
    return station.Ui ? station.Ui->Window() : nullptr;
}
} // namespace

frmBatchSettings& BatchSettings(Station& station) {
    if (auto* dialog = qobject_cast<frmBatchSettings*>(station.BatchSettings.data()))
        return *dialog;
    // Not a child of the main window: jobs disable that window around it.
    auto* dialog = new frmBatchSettings(station.prompts, station.RecordCount);
    station.BatchSettings = dialog;
    OwnedWindow::DeleteWith(*dialog, MainWindow(station));
    return *dialog;
}

bool AskBatchRange(Station& station, const QString& start, const QString& end) {
    frmBatchSettings& dialog = BatchSettings(station);
    dialog.UserCanceled = false;
    dialog.txtStartingIndex->setText(start);
    dialog.txtEndingIndex->setText(end);
    return ShowBatchRange(station);
}

bool ShowBatchRange(Station& station) {
    frmBatchSettings& dialog = BatchSettings(station);
    // Another index may have been opened since the dialog was made.
    dialog.SetRecordCount(station.RecordCount);
    OwnedWindow::StayWith(dialog, MainWindow(station));
    station.prompts.RunModal(dialog);
    return !dialog.UserCanceled;
}

namespace {
bool WholeNumber(const QString& text, double* value) {
    bool ok = false;
    const double v = ToNumber(text, &ok);
    if (!ok || !std::isfinite(v) || v != std::floor(v))
        return false;
    *value = v;
    return true;
}
} // namespace

std::optional<std::pair<int32_t, int32_t>> RecordRange(Station& station) {
    frmBatchSettings& range = BatchSettings(station);
    double start = 0, end = 0;
    if (!WholeNumber(range.txtStartingIndex->text(), &start) ||
        !WholeNumber(range.txtEndingIndex->text(), &end)) {
        station.prompts.MessageBox(
            QCoreApplication::translate("BatchJob",
                                        "The starting index and the ending index must be whole numbers.  "
                                        "No record has been changed."),
            QCoreApplication::translate("BatchJob", "Batch Processing - Error"), Prompts::OkOnly);
        return std::nullopt;
    }
    // Only records of the index are handled; a range outside it handles nothing.
    start = std::max(start, 1.0);
    end = std::min(end, double(station.RecordCount));
    if (start > end)
        return std::nullopt;
    return std::make_pair(int32_t(start), int32_t(end));
}

bool RequireOpenIndex(Station& station) {
    if (!station.OpenIndexPath.isEmpty())
        return true;
    station.prompts.MessageBox(
        QCoreApplication::translate("Station",
                                    "No index loaded. Please choose Load from the File menu to open one."),
        "Vantrel", Prompts::OkOnly);
    return false;
}

std::optional<std::pair<int32_t, int32_t>> AskWholeIndexRange(Station& station) {
    if (!AskBatchRange(station, "1", QString::number(station.RecordCount)))
        return std::nullopt;
    return RecordRange(station);
}

std::vector<int32_t> RecordNumbers(int32_t first, int32_t last) {
    std::vector<int32_t> numbers;
    numbers.reserve(size_t(std::max(0, last - first + 1)));
    for (int32_t n = first; n <= last; ++n)
        numbers.push_back(n);
    return numbers;
}

frmStatusDialog& StatusDialog(Station& station) {
    if (auto* dialog = qobject_cast<frmStatusDialog*>(station.StatusDialog.data()))
        return *dialog;
    auto* dialog = new frmStatusDialog(station);
    station.StatusDialog = dialog;
    if (QWidget* window = MainWindow(station)) {
        dialog->MainWindow = window;
        // Shown without an owner, but it goes when the main window goes.
        OwnedWindow::DeleteWith(*dialog, window);
    }
    return *dialog;
}

void UnloadStatusDialog(Station& station) {
    delete station.StatusDialog.data();
}

void UnloadBatchDialogs(Station& station) {
    UnloadStatusDialog(station);
    delete station.BatchSettings.data();
}

BatchJob::BatchJob(Station& station, const QString& title, double min, double max)
    : BatchJob(station, title, min, max, Options{}) {}

BatchJob::BatchJob(Station& station, const QString& title, double min, double max, Options options)
    : m_station(station), m_options(options) {
    frmStatusDialog& dialog = StatusDialog(station);
    m_dialog = &dialog;
    dialog.Canceled = false;
    // A job cancelled while paused must not leave the next one paused.
    dialog.cmdPause->setText(frmStatusDialog::tr("Pause"));
    dialog.ClearTimes();
    dialog.lblDoing->setText(title);
    dialog.lblEstTime->clear();
    dialog.lblTimeTook->clear();
    dialog.ProgressBar1->SetMin(min);
    dialog.ProgressBar1->SetMax(max);
    m_window = MainWindow(station);
    // The job owns the main window until it ends: nothing enables it meanwhile.
    ++station.JobsRunning;
    if (m_window)
        m_window->setEnabled(false);
    station.events.SetBusyCursor(true);
    // Kept above its owner, never its child: a disabled owner must leave
    // Cancel and Pause answering.
    OwnedWindow::StayWith(dialog, options.owner);
    dialog.JobRunning = true;
    dialog.show();
}

BatchJob::~BatchJob() {
    try {
        Finish();
    } catch (...) {
        // only a failing report box can throw here; a destructor must not
    }
}

frmStatusDialog& BatchJob::Dialog() {
    if (!m_dialog) // unloaded under the job (the main window went): a fresh one
        m_dialog = &StatusDialog(m_station);
    return *m_dialog;
}

bool BatchJob::Canceled() const {
    return !m_dialog || m_dialog->Canceled;
}

bool BatchJob::BeforeRecord() {
    if (!m_dialog)
        return false;
    m_dialog->WaitWhilePaused();
    if (!m_dialog)
        return false;
    m_dialog->KeepOnTop();
    return !m_dialog->Canceled;
}

void BatchJob::ShowRecord(const QString& file, double value) {
    if (!m_dialog)
        return;
    m_dialog->lblFile->setText(file);
    m_dialog->ProgressBar1->SetValue(value);
}

void BatchJob::Yield(bool force) {
    if (m_dialog)
        m_dialog->YieldEvents(force);
    else
        m_station.events.YieldEvents();
}

void BatchJob::ReleaseWindow() {
    if (m_released)
        return;
    m_released = true;
    --m_station.JobsRunning;
    if (m_window && m_station.JobsRunning == 0)
        m_window->setEnabled(true);
    m_station.events.SetBusyCursor(false);
    // The last record the job changed is stored now, not at some later read
    // that may never come (the operator may close the index or leave).
    if (m_options.storeHeld)
        StoreHeldRecordOrReport(m_station);
}

void BatchJob::Finish() {
    if (m_finished)
        return;
    m_finished = true;
    ReleaseWindow();
    if (!m_dialog)
        return;
    m_dialog->JobRunning = false;
    if (m_options.end == End::Unload) {
        delete m_dialog.data();
        return;
    }
    m_dialog->hide();
    if (m_options.owner)
        OwnedWindow::StayWith(*m_dialog, nullptr);
}
