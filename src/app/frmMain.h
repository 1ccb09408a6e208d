#pragma once
#include "review/ReviewWindow.h"

#include <QPoint>
#include <array>
#include <memory>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;
class QToolBar;
class Station;
class ImageView;
class NumLockState;
class PageStrip;
class QDockWidget;
class KeyListWindow;
class ViewLabels;

// The main window: builds the widgets, menus and status bar and wires them
// to the commands. Widget names are the documented control names.
class frmMain : public ReviewWindow {
    Q_OBJECT
public:
    explicit frmMain(Station& station, QWidget* parent = nullptr);
    ~frmMain() override;

    Station& station() { return m_station; }

    // StationUi
    void ShowCurrentRecord() override;
    QWidget* Window() override { return this; }
    ImageView* View(int index) override { return ImageView1[index]; }
    void UpdateActions() override;

    // After a job: the record held is the current record again (the one past
    // the last handled is read, the held one written back) and is shown
    // afresh, with what the job did to it.
    void ShowRecordAfresh();

    // Runs the start-up sequence (the window's load).
    void Load();
    // Lays the controls out for the current client size.
    void ApplyLayout() override;

    // Status bar panels 1 to 3 as before any record is shown.
    void ClearPanels() override;
    // Where panel 4 reads the Num Lock state from (tests give a fake).
    void SetNumLockSource(std::unique_ptr<NumLockState> source);
    // Panel 4 from the Num Lock state.
    void ShowNumLock();

    // Twips <-> pixels at the screen's logical resolution.
    int TwipsToPixelsX(int twips) const;
    int TwipsToPixelsY(int twips) const;
    int PixelsToTwipsX(int pixels) const;
    int PixelsToTwipsY(int pixels) const;

    // ---- controls ----
    // (ImageView1, Combo1, Command8, cmdMarkRedo, cmdDeleteFile, Panel, mcPrintImage and
    // mcPrintEnhanced are the ReviewWindow's: the review commands reach them there.)
    QWidget* Client = nullptr;
    QToolBar* CoolBar1 = nullptr;
    QPushButton* Command1 = nullptr; // Configure Enhancement
    QPushButton* Command2 = nullptr; // Next
    QPushButton* Command3 = nullptr; // Previous
    QPushButton* Command4 = nullptr; // Rotate Left
    QPushButton* Command5 = nullptr; // Rotate Right
    QPushButton* Command6 = nullptr; // Rotate 180
    QPushButton* Command7 = nullptr; // Goto Record
    QPushButton* mcEnhanceFile = nullptr;
    QFrame* Picture1 = nullptr;
    QFrame* Picture2 = nullptr;
    QFrame* Picture3 = nullptr;
    std::array<QFrame*, 4> Line{}; // Line1..Line4
    QTimer* Timer1 = nullptr;
    // The page strip beside the views, in a dock that the "Page Strip" item shows.
    QDockWidget* StripDock = nullptr;
    PageStrip* Strip = nullptr;

    // ---- menus ----
    QMenu* mcFile = nullptr;
    QAction* cmLoad = nullptr;
    QAction* mcClose = nullptr;
    QAction* mcSelectScanner = nullptr;
    QAction* mcRescan = nullptr;
    QMenu* mcPrint = nullptr;
    QMenu* mcSend = nullptr;
    QAction* mcEMail = nullptr;
    QAction* mcCopyToFloppy = nullptr;
    QAction* mcExit = nullptr;

    QMenu* mcDisplay = nullptr;
    QMenu* mcDisplayOptions = nullptr;
    std::array<QAction*, 7> mcViewFilter{}; // in menu order, 0 = "Display all files"
    QMenu* mcShowFixed = nullptr;
    std::array<QAction*, 3> mcFixed{}; // "&No", "&Side/Side", "&Top/Bottom"
    QAction* mcShowAdminTools = nullptr;
    QAction* mcShowNags = nullptr;
    QAction* mcDelay = nullptr;
    QAction* mcPageStrip = nullptr; // "Page Strip"

    QMenu* mnuTools = nullptr;
    QMenu* mcBatchProcessing = nullptr;
    QMenu* mcBatchRotate = nullptr;
    QAction* mcBatchRotate_Left = nullptr;
    QAction* mcBatchRotate_Flip = nullptr;
    QAction* mcBatchRotate_Right = nullptr;
    QAction* mcBatchConvert = nullptr;
    QAction* mcBatchOcr = nullptr;
    QAction* mc_BatchResize = nullptr;
    QMenu* mcBatchEnhance = nullptr;
    QAction* mcEhanceCurrent = nullptr;
    QAction* mcEnhanceLoad = nullptr;
    QAction* mcEnhanceCusom = nullptr;
    QMenu* mcSortIndex = nullptr;
    QAction* mcSort_Filename = nullptr;
    QAction* mcSort_Filesize = nullptr;
    QAction* mcExportPdf = nullptr;
    QAction* mcFindBlanks = nullptr;
    QAction* mcFindTurned = nullptr;
    QMenu* mcAdminTools = nullptr;
    QAction* mnuCreateIndex = nullptr;
    QAction* mcProcessImage = nullptr;
    QAction* mcCloseIndex = nullptr; // "&Process Multiple Images"
    QAction* mcRemoveFixed = nullptr;
    QAction* mcRemoveBlanks = nullptr;
    QAction* mcReplaceWithFixed = nullptr;
    QMenu* mcAutoStepping = nullptr;
    QAction* mcStepForward = nullptr;
    QAction* mcStepBackward = nullptr;

    QMenu* mcHelp = nullptr;
    QAction* mcQuickHelp = nullptr;
    QAction* mcAbout = nullptr;
    QAction* mcKeyList = nullptr; // "&Keys", F1

    // The state badge on view 0 and the view names.
    ViewLabels& Labels() { return *m_labels; }
    // The key list window (F1), made on first use.
    KeyListWindow* ShowKeyList();
    // Shows or hides the page strip and remembers the choice.
    void ShowPageStrip(bool shown);
    // The page strip, the labels on the views and the badges in line with the record in memory.
    void RefreshReviewAids();
    // Zooms view `view` `steps` steps of the zoom list (positive: larger)
    // around `viewportPos`, which keeps the page point under it.
    void ZoomAround(int view, int steps, QPoint viewportPos);
    // Picks an entry of the zoom list as the operator would.
    void ChooseZoom(const QString& entry);
    // Window size, position and maximised state from and to the settings.
    void RestorePlacement();
    void SavePlacement();

    // Set by tests to stop the close question from showing on teardown.
    bool ForceClose = false;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void BuildMenus();
    void BuildStatusBar();
    // Wiring of each command group, one file each.
    void WireReview();
    void WireNavigation();
    void WireBatch();
    void WireEnhance();
    void WireCommit();
    void WireOutput();
    void WireHelp();
    void WireIndexMaker();
    void BuildReviewAids();
    void WireReviewAids();
    // A key of the key table that neither needs a record nor the key handler's wait (zoom, lists, Load
    // Index).
    bool RunViewKey(int command);
    void WireRecognize();
    // Runs a job from a menu item; the record held is shown afresh after it.
    template <typename Job> void ConnectJob(QAction* item, Job job);
    // Key handling and hover tips (see their own files).
    bool HandleKey(QKeyEvent* event);
    void HoverTip(QObject* watched);
    void NoteKeyForNumLock(const QKeyEvent& event);

    Station& m_station;
    bool m_layingOut = false;
    std::unique_ptr<NumLockState> m_numLock;
    std::unique_ptr<ViewLabels> m_labels;
    KeyListWindow* m_keyList = nullptr;
};
