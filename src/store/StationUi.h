#pragma once
class QWidget;
class ImageView;

// What the commands need of the main window. frmMain implements it; tests
// may run a station with none (Ui == nullptr) or with a small fake.
class StationUi {
public:
    virtual ~StationUi() = default;
    virtual void ShowCurrentRecord() = 0;
    virtual QWidget* Window() = 0;
    // ImageView1(0) and ImageView1(1); nullptr when the window has none.
    virtual ImageView* View(int index) = 0;
    // Recomputes enabled states and check marks from the station's state.
    virtual void UpdateActions() {}
};
