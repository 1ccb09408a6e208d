#include "indexing/SortCommands.h"

#include "jobs/BatchJob.h"
#include "jobs/ProgressBar.h"
#include "jobs/frmStatusDialog.h"
#include "platform/Numbers.h"
#include "platform/Prompts.h"
#include "platform/SystemError.h"
#include "store/Station.h"
#include "support/modDebugLog.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>

namespace SortCommands {

namespace {

QString RecordOf(int32_t k, int32_t n) {
    return QCoreApplication::translate("SortCommands", "Record %1 of %2")
        .arg(FormatNumber(k, "#,###,###"), FormatNumber(n, "#,###,###"));
}

// Shows each phase on the progress dialog. The labels are only painted when
// the loop yields, so they are written just before each (coalesced) yield;
// only the load reacts to Cancel.
class SortProgress : public IndexSort::Progress {
public:
    SortProgress(BatchJob& job, IndexSort::Key key, bool everyStep)
        : m_job(job), m_dialog(job.Dialog()), m_key(key), m_everyStep(everyStep) {}

    void LoadStarted(int32_t n) override {
        m_n = n;
        m_dialog.ProgressBar1->SetMin(0);
        m_dialog.ProgressBar1->SetMax(n);
        // The dialog appears, and a Cancel already clicked is seen, before
        // the first record is read.
        m_job.Yield(true);
    }
    bool RecordLoaded(int32_t k, const uint8_t* record) override {
        if (Due(k)) {
            if (ShowDue(k)) {
                m_dialog.lblDoing->setText(
                    QCoreApplication::translate("SortCommands", "Loading index file for sorting."));
                m_dialog.lblFile->setText(
                    QFile::decodeName(IndexRecord::Trimmed(IndexRecord::Decode(record).ImagePath)));
                m_dialog.lblEstTime->clear();
                m_dialog.lblTimeTook->setText(RecordOf(k, m_n));
                m_dialog.ProgressBar1->SetValue(k);
            }
            m_job.Yield(true);
        }
        return !m_job.Canceled();
    }
    void SortStarted(int32_t n) override {
        m_dialog.lblDoing->setText(
            m_key == IndexSort::Key::Name
                ? QCoreApplication::translate("SortCommands", "Sorting index file by filename.")
                : QCoreApplication::translate("SortCommands", "Sorting index file by file size."));
        m_dialog.lblFile->clear();
        m_dialog.lblEstTime->clear();
        m_dialog.lblTimeTook->clear();
        m_dialog.ProgressBar1->SetMin(0);
        m_dialog.ProgressBar1->SetMax(n);
    }
    void Moved(int32_t i) override {
        if (Due(-1)) {
            if (ShowDue(-1)) {
                m_dialog.ProgressBar1->SetValue(i);
                ShowGap();
            }
            m_job.Yield(true);
        }
    }
    void Inserted(int32_t h) override { m_gap = h; }
    void SaveStarted(int32_t n) override {
        ShowGap(); // the last gap stays on show, as after every insertion
        m_dialog.ProgressBar1->SetMin(0);
        m_dialog.ProgressBar1->SetMax(n);
    }
    void RecordSaved(int32_t k) override {
        if (Due(k)) {
            if (ShowDue(k)) {
                m_dialog.lblDoing->setText(QCoreApplication::translate("SortCommands", "Saving index file."));
                m_dialog.lblFile->clear();
                m_dialog.lblEstTime->clear();
                m_dialog.lblTimeTook->setText(RecordOf(k, m_n));
                m_dialog.ProgressBar1->SetValue(k);
            }
            m_job.Yield(true);
        }
    }

private:
    // Yield at every step when the station asks for it, otherwise when the
    // interval has passed (looked at every few steps: the clock costs more
    // than a move) and always at the first and the last record of a phase.
    bool Due(int32_t k) {
        if (k == 1 || k == m_n || m_everyStep)
            return true;
        return (++m_steps & 63) == 0 && m_dialog.YieldDue();
    }
    // Events are processed every few milliseconds so that Cancel acts at
    // once; the texts and the bar, whose repainting is what costs, change a
    // few dozen times a second.
    bool ShowDue(int32_t k) {
        if (k == m_n || m_everyStep || !m_sinceShown.isValid() || m_sinceShown.elapsed() >= ShowIntervalMs) {
            m_sinceShown.start();
            return true;
        }
        return false;
    }
    void ShowGap() {
        if (m_gap > 0)
            m_dialog.lblEstTime->setText(QString::number(m_gap));
    }

    BatchJob& m_job;
    frmStatusDialog& m_dialog;
    IndexSort::Key m_key;
    bool m_everyStep;
    int32_t m_n = 0;
    int32_t m_gap = 0;
    uint32_t m_steps = 0;
    static constexpr int ShowIntervalMs = 40;
    QElapsedTimer m_sinceShown;
};

} // namespace

void SortIndex(Station& station, IndexSort::Key key) {
    if (!RequireOpenIndex(station))
        return;
    BatchJob job(station,
                 key == IndexSort::Key::Name
                     ? QCoreApplication::translate("SortCommands", "Sorting index file by file name.")
                     : QCoreApplication::translate("SortCommands", "Sorting index file by file size."),
                 0, 0, {BatchJob::End::Hide, nullptr, false}); // a cancelled sort leaves the file as it was
    job.Dialog().lblFile->setText(station.OpenIndexPath);
    SortProgress progress(job, key, station.YieldIntervalMs <= 0);
    QString message;
    bool sorted = false;
    try {
        IndexSort::LoadedIndex index =
            IndexSort::LoadIndexForSort(QFile::encodeName(station.OpenIndexPath).toStdString(), &progress);
        if (job.Canceled()) {
            // Nothing is written; the held record stays held and reaches the
            // file at the next read as usual.
            message = QCoreApplication::translate("SortCommands", "Sort request has been canceled.");
        } else {
            // The record on screen may have changes that are not in the file yet.
            index.Replace(station.HeldRecordNumber, station.CurrentRecord);
            const std::vector<uint32_t> order = IndexSort::SortOrder(index, key, &progress);
            IndexSort::SaveSortedIndex(index, order, &progress);
            station.HeldRecordNumber = 0;
            sorted = true;
            message = QCoreApplication::translate("SortCommands", "The index file has been resorted.");
        }
    } catch (const SystemError& e) {
        message =
            QCoreApplication::translate(
                "SortCommands", "The index file could not be resorted; it has been left as it was.\r\n\r\n") +
            QString::fromStdString(e.description());
    }
    station.prompts.MessageBox(message, "Vantrel", Prompts::OkOnly);
    job.Yield(true);
    job.Finish();

    // The record number now names another record: show that one, and hold it
    // so that changes made to it are stored.
    if (sorted && station.RecordCount > 0) {
        try {
            station.LoadRecord(0);
            station.ShowCurrentRecord();
        } catch (const SystemError& e) {
            modDebugLog::ShowSystemError(station.prompts, e.number, QString::fromStdString(e.description()),
                                         QString::fromStdString(e.source));
        }
    }
}

} // namespace SortCommands
