#pragma once
#include <QString>

// What a run of the index maker needs of its windows: the index maker
// window's own controls and the progress dialog. The window implements it
// over frmStatusDialog; tests implement it without widgets.
class IndexMakerUi {
public:
    virtual ~IndexMakerUi() = default;

    // Start of a run: Canceled cleared, OK, Done and the sub-directory box
    // disabled, hourglass on.
    virtual void RunStarting() = 0;
    // The index file is open: the progress dialog appears.
    virtual void ShowProgress() = 0;
    // The index file is closed: normal pointer, the controls enabled again.
    virtual void RunEnded() = 0;
    // After the summary.
    virtual void HideProgress() = 0;

    virtual void SetDoing(const QString& text) = 0;    // lblDoing
    virtual void SetFile(const QString& text) = 0;     // lblFile
    virtual void SetTimeTook(const QString& text) = 0; // lblTimeTook
    virtual void SetEstTime(const QString& text) = 0;  // lblEstTime
    virtual void SetBar(double max, double value) = 0; // ProgressBar1
    // Whether the four texts would be seen now; a window that shows them only
    // a few dozen times a second spares the run making them for every file.
    virtual bool TextsDue() { return true; }
    // Puts the latest lines on show at once: the run is about to wait.
    virtual void ShowLatest() {}
    virtual bool Canceled() = 0;
    // Processes pending window events, so that Cancel can act.
    virtual void YieldEvents() = 0;
};
