#pragma once
#include "store/StationUi.h"

#include <QMainWindow>
#include <array>

class QAction;
class QComboBox;
class QLabel;
class QPushButton;
class ImageView;

// What the review commands show a record in: the two views, the status bar
// panels, the zoom list and the controls whose captions and states follow the
// record. frmMain (app/) builds them, lays them out and wires them.
class ReviewWindow : public QMainWindow, public StationUi {
public:
    using QMainWindow::QMainWindow;

    // Lays the controls out for the current client size.
    virtual void ApplyLayout() = 0;
    // Status bar panels 1 to 3 as before any record is shown.
    virtual void ClearPanels() = 0;

    std::array<ImageView*, 2> ImageView1{};
    QComboBox* Combo1 = nullptr;
    QPushButton* Command8 = nullptr; // Remove Enhancement
    QPushButton* cmdMarkRedo = nullptr;
    QPushButton* cmdDeleteFile = nullptr;
    std::array<QLabel*, 5> Panel{}; // StatusBar1 panels 1..5 (index 0..4)
    QAction* mcPrintImage = nullptr;
    QAction* mcPrintEnhanced = nullptr;
};
