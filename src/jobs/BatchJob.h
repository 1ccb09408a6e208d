#pragma once
#include <QPointer>
#include <QString>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

class QWidget;
class Station;
class frmBatchSettings;
class frmStatusDialog;

// ---- The two dialogs that every job over a range of records shares ----

// The range dialog, made on first use and from then on only hidden and shown.
frmBatchSettings& BatchSettings(Station& station);
// Shows the range dialog modally for a proposed range (UserCanceled cleared,
// spinners renewed for the open index's record count). Returns false when
// the operator cancelled; the texts and options are then read from the dialog.
bool AskBatchRange(Station& station, const QString& start, const QString& end);
// Shows the range dialog modally as it stands (spinners renewed); false when
// the operator cancelled.
bool ShowBatchRange(Station& station);

// The range the operator gave in the range dialog, as records of the open
// index: texts that are not whole numbers are refused with a message that no
// record has been changed; the range is clamped to 1..RecordCount. Nothing
// when refused or when no record of the index lies in the range.
std::optional<std::pair<int32_t, int32_t>> RecordRange(Station& station);
// True when an index is open; otherwise tells the operator to load one.
bool RequireOpenIndex(Station& station);
// The range dialog proposing the whole index, then RecordRange; nothing when
// the operator cancelled or the range was refused.
std::optional<std::pair<int32_t, int32_t>> AskWholeIndexRange(Station& station);
// The record numbers first..last, in order, as the record pipeline takes them.
std::vector<int32_t> RecordNumbers(int32_t first, int32_t last);

// The loaded progress dialog, or a fresh one (Canceled false, timing empty).
frmStatusDialog& StatusDialog(Station& station);
// Unloads the progress dialog: the next job gets a fresh one.
void UnloadStatusDialog(Station& station);
// Unloads both dialogs (a station without a main window; the main window
// otherwise takes them with it).
void UnloadBatchDialogs(Station& station);

// One job on the progress dialog. Construction clears Canceled and the
// timing, writes the title into lblDoing, clears the two time lines, sets
// the bar's range, disables the main window with the hourglass and shows the
// dialog without modality. Until the job ends it owns the main window
// (Station::JobsRunning). The end (Finish or the destructor, so also after
// an error) stores the held record (unless told not to), enables the main
// window, restores the pointer and hides or unloads the dialog.
class BatchJob {
public:
    enum class End { Hide, Unload };
    struct Options {
        End end = End::Hide;
        QWidget* owner = nullptr; // a window the dialog stays with, for this job only
        // The end stores the held record: the last record a job changed must
        // not wait for a later read. A job that changes no record says false.
        bool storeHeld = true;
    };

    BatchJob(Station& station, const QString& title, double min, double max);
    BatchJob(Station& station, const QString& title, double min, double max, Options options);
    ~BatchJob();
    BatchJob(const BatchJob&) = delete;
    BatchJob& operator=(const BatchJob&) = delete;

    frmStatusDialog& Dialog();
    bool Canceled() const;
    // For jobs that honour them, before each record: waits while paused and
    // keeps the dialog focused under "Stay on top". False when cancelled.
    bool BeforeRecord();
    // The record's file into lblFile and its number into the bar.
    void ShowRecord(const QString& file, double value);
    // Processes window events (coalesced to the station's interval unless forced).
    void Yield(bool force = false);
    // The first half of the end: the held record (the last one the job
    // changed) stored, a failure reported, the main window enabled and the
    // pointer restored. The dialog stays until Finish.
    void ReleaseWindow();
    // Ends the job now; the destructor then does nothing.
    void Finish();

private:
    Station& m_station;
    QPointer<frmStatusDialog> m_dialog;
    QPointer<QWidget> m_window;
    Options m_options;
    bool m_released = false;
    bool m_finished = false;
};
