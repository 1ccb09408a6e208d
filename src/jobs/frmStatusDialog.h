#pragma once
#include "jobs/DoTimes.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;
class ProgressBar;
class Station;

// The progress dialog "Please Wait....": jobs fill its labels and bar and
// poll Canceled and the pause state; the dialog itself runs no job.
class frmStatusDialog : public QWidget {
    Q_OBJECT
public:
    explicit frmStatusDialog(Station& station);

    bool Canceled = false;

    QLabel* lblDoing = nullptr;
    ProgressBar* ProgressBar1 = nullptr;
    QLabel* lblFile = nullptr;
    QLabel* lblTimeTook = nullptr;
    QLabel* lblEstTime = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* cmdPause = nullptr;
    QCheckBox* optOnTop = nullptr;

    // Rewrites lblTimeTook and lblEstTime from the timing state and the
    // clock, then yields. Called once per record after ProgressBar1's Value.
    void DoTimes();
    void ClearTimes() { m_timing = {}; }
    const TimingState& Timing() const { return m_timing; }

    // Paused while the pause button's caption reads "Resume".
    bool Paused() const;
    // Yields to window events, at most once per the station's interval
    // unless forced, so that long loops stay cheap and Cancel stays prompt.
    void YieldEvents(bool force = false);
    // Whether YieldEvents would yield now.
    bool YieldDue() const;
    // Before a record of a job that honours them: waits while paused (until
    // resumed or cancelled) and gives the dialog the focus under "Stay on top".
    void WaitWhilePaused();
    void KeepOnTop();

    // Set while a job runs: the close box then means Cancel.
    bool JobRunning = false;
    // Minimised along with this dialog.
    QPointer<QWidget> MainWindow;

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    Station& m_station;
    TimingState m_timing;
    QElapsedTimer m_sinceYield;
};
