/*
 * Builds the main window's controls and menus, wires them to the commands and keeps their marks
 * and enabled states in step with the Station, which the window holds by reference. The
 * constructor creates the widgets before it wires them, and start-up proper waits for a separate
 * call to Load. ShowCurrentRecord has RecordDisplay show the record and then refreshes the actions
 * from the station. Key presses come in through an application-wide event filter and go to
 * HandleKey, and closing has to be agreed by Startup::Shutdown unless it is forced.
 */
#include "app/frmMain.h"

#include "components/imageview/ImageView.h"
#include "platform/NumLock.h"
#include "review/Display.h"
#include "review/Layout.h"
#include "review/StartupCommands.h"
#include "review/ViewLabels.h"
#include "store/Station.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QWindow>

namespace {
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setFocusPolicy(Qt::StrongFocus);
    return b;
}

// The frame fills itself with the given colour; without autoFillBackground a plain child frame
// would let its parent's background show through.
QFrame* MakePicture(QWidget* parent, const char* name, QRgb bgr) {
    // Colours are written 0x00BBGGRR, as the design gives them.
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    f->setAutoFillBackground(true);
    QPalette pal = f->palette();
    // QRgb normally keeps red in the high byte, so the channels are taken apart by hand instead of
    // passing the value to QColor: 0x00FF0000 becomes QColor(0, 0, 255), which is blue, and
    // 0x000000FF becomes red.
    pal.setColor(QPalette::Window, QColor(bgr & 0xff, (bgr >> 8) & 0xff, (bgr >> 16) & 0xff));
    f->setPalette(pal);
    return f;
}
} // namespace

frmMain::frmMain(Station& station, QWidget* parent) : ReviewWindow(parent), m_station(station) {
    setObjectName("frmMain");
    setWindowTitle("Vantrel");
    BuildControls();
    BuildMenus();
    BuildStatusBar();
    m_station.Ui = this;
    WireReview();
    WireNavigation();
    WireBatch();
    WireEnhance();
    WireCommit();
    WireOutput();
    WireHelp();
    WireIndexMaker();
    BuildReviewAids();
    WireReviewAids();
    WireRecognize();
    resize(TwipsToPixelsX(12465), TwipsToPixelsY(8595));
    // Reads and sets the menu items and buttons through their pointers, so it can run only after
    // BuildControls and BuildMenus.
    UpdateActions();
    // Every typed key reaches the window's key handler before any control.
    qApp->installEventFilter(this);
}

// The station must outlive the window, as it is still read here. Ui is cleared only while it
// points to this window, so another window that has registered itself in the meantime keeps its
// place.
frmMain::~frmMain() {
    if (m_station.Ui == this)
        m_station.Ui = nullptr;
}

// A twip is 1/1440 inch, so at 96 dpi 15 twips make one pixel and the design width of 12465 twips
// comes to 831 pixels. Horizontal and vertical measures each use their own dpi, because the two
// can differ.
int frmMain::TwipsToPixelsX(int twips) const {
    return Layout::TwipsToPixels(twips, logicalDpiX());
}
int frmMain::TwipsToPixelsY(int twips) const {
    return Layout::TwipsToPixels(twips, logicalDpiY());
}
int frmMain::PixelsToTwipsX(int pixels) const {
    return Layout::PixelsToTwips(pixels, logicalDpiX());
}
int frmMain::PixelsToTwipsY(int pixels) const {
    return Layout::PixelsToTwips(pixels, logicalDpiY());
}

// Positions are design coordinates in twips, relative to the parent of each control: Command1 at
// 20, 540 lies inside Picture2, not at the corner of Client. A control moved to another parent
// needs new coordinates.
void frmMain::BuildControls() {
    Client = new QWidget(this);
    Client->setObjectName("Client");
    Client->setAutoFillBackground(true);
    QPalette pal = Client->palette();
    pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    Client->setPalette(pal);
    // Without tracking, Qt sends mouse moves only while a button is held down, and HoverTip would
    // miss the pointer passing over.
    Client->setMouseTracking(true);
    Client->installEventFilter(this);
    setCentralWidget(Client);

    auto place = [this](QWidget* w, int l, int t, int wd, int h) {
        w->setGeometry(TwipsToPixelsX(l), TwipsToPixelsY(t), TwipsToPixelsX(wd), TwipsToPixelsY(h));
    };

    for (int i = 0; i < 2; ++i) {
        ImageView1[i] = new ImageView(Client);
        ImageView1[i]->setObjectName(QString("ImageView1_%1").arg(i));
    }
    place(ImageView1[0], 0, 480, 5535, 7215);
    place(ImageView1[1], 5640, 480, 4935, 7215);

    CoolBar1 = new QToolBar(Client);
    CoolBar1->setObjectName("CoolBar1");
    CoolBar1->setMovable(false);
    CoolBar1->setFloatable(false);
    auto* zoomLabel = new QLabel(tr(" Zoom "), CoolBar1);
    CoolBar1->addWidget(zoomLabel);
    Combo1 = new QComboBox(CoolBar1);
    Combo1->setObjectName("Combo1");
    Combo1->setEditable(false); // picked from the list; typed characters never reach it
    // The list shows the translated names; the zoom commands read the English ones from the item data.
    for (const char* zoom :
         {"10", "20", "30", "40", "50", "60", "75", "80", "90", "100", "125", "150", "175", "200", "300",
          QT_TR_NOOP("Best Fit"), QT_TR_NOOP("Fit to Width"), QT_TR_NOOP("Fit to Height")})
        Combo1->addItem(tr(zoom), QString(zoom));
    // Qt selects the first item added to an empty list, so the box would otherwise show 10 as the
    // zoom before one has been chosen.
    Combo1->setCurrentIndex(-1);
    Combo1->setMinimumWidth(TwipsToPixelsX(1935));
    CoolBar1->addWidget(Combo1);
    place(CoolBar1, 0, 0, 10500, 420);

    Command7 = MakeButton(Client, "Command7", tr("&Goto Record"));
    place(Command7, 10680, 120, 1625, 375);
    Command3 = MakeButton(Client, "Command3", tr("Previous     [8]"));
    place(Command3, 10680, 600, 1625, 375);
    Command2 = MakeButton(Client, "Command2", tr("Next            [2]"));
    place(Command2, 10680, 1080, 1625, 375);
    Command2->setDefault(true);
    const int lineY[4] = {1680, 3240, 4080, 6120};
    for (int i = 0; i < 4; ++i) {
        Line[i] = MakePicture(Client, qPrintable(QString("Line%1").arg(i + 1)), 0x00FF0000);
        // The design gives the middle of the line, which is 4 pixels thick whatever the dpi: at 96
        // dpi 1680 twips is pixel 112, so the line covers rows 110 to 113.
        Line[i]->setGeometry(TwipsToPixelsX(10680), TwipsToPixelsY(lineY[i]) - 2,
                             TwipsToPixelsX(12360 - 10680), 4);
    }
    Command4 = MakeButton(Client, "Command4", tr("Rotate Left  [4]"));
    place(Command4, 10680, 1800, 1625, 375);
    Command5 = MakeButton(Client, "Command5", tr("Rotate Right [6]"));
    place(Command5, 10680, 2280, 1625, 375);
    Command6 = MakeButton(Client, "Command6", tr("Rotate 180    [0] "));
    place(Command6, 10680, 2760, 1625, 375);

    Picture3 = MakePicture(Client, "Picture3", 0x0000C000);
    place(Picture3, 10680, 3360, 1635, 555);
    // Translations are kept by context. This caption is filed under RecordActions, and a plain
    // tr() would look for it under the window's own class.
    cmdMarkRedo =
        MakeButton(Picture3, "cmdMarkRedo", QCoreApplication::translate("RecordActions", "&Mark File"));
    place(cmdMarkRedo, 20, 60, 1545, 375);

    Picture2 = MakePicture(Client, "Picture2", 0x00C00000);
    place(Picture2, 10680, 4200, 1635, 1815);
    mcEnhanceFile = MakeButton(Picture2, "mcEnhanceFile", tr("&Enhance"));
    place(mcEnhanceFile, 20, 60, 1560, 375);
    Command1 = MakeButton(Picture2, "Command1", tr("Configure Enhancement"));
    place(Command1, 20, 540, 1560, 495);
    Command8 = MakeButton(Picture2, "Command8", tr("Remove Enhancement"));
    place(Command8, 20, 1200, 1560, 495);

    Picture1 = MakePicture(Client, "Picture1", 0x000000FF);
    place(Picture1, 10680, 6240, 1635, 555);
    cmdDeleteFile =
        MakeButton(Picture1, "cmdDeleteFile", QCoreApplication::translate("RecordActions", "De&lete File"));
    place(cmdDeleteFile, 20, 60, 1560, 375);

    // Mouse tracking is not inherited from Client, so each button needs its own, together with the
    // filter that passes its events to this window.
    for (QWidget* w :
         std::initializer_list<QWidget*>{Command1, Command2, Command3, Command4, Command5, Command6, Command7,
                                         Command8, cmdMarkRedo, cmdDeleteFile, mcEnhanceFile}) {
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
}

// Creates the menu items without connecting them to commands. The object names repeat the member
// names, so an item can also be looked up with findChild.
void frmMain::BuildMenus() {
    QMenuBar* bar = menuBar();
    auto item = [](QMenu* menu, const char* name, const QString& text) {
        QAction* a = menu->addAction(text);
        a->setObjectName(name);
        return a;
    };

    mcFile = bar->addMenu(tr("&File"));
    mcFile->setObjectName("mcFile");
    cmLoad = item(mcFile, "cmLoad", tr("&Load Index"));
    mcClose = item(mcFile, "mcClose", tr("&Close Index"));
    mcFile->addSeparator();
    mcSelectScanner = item(mcFile, "mcSelectScanner", tr("Select S&canner"));
    mcRescan = item(mcFile, "mcRescan", tr("&Rescan"));
    mcFile->addSeparator();
    mcPrint = mcFile->addMenu(tr("&Print"));
    mcPrint->setObjectName("mcPrint");
    mcPrintImage = item(mcPrint, "mcPrintImage", tr("Print &Image"));
    mcPrintEnhanced = item(mcPrint, "mcPrintEnhanced", tr("Print &Enhanced Image"));
    mcSend = mcFile->addMenu(tr("&Send To"));
    mcSend->setObjectName("mcSend");
    mcEMail = item(mcSend, "mcEMail", tr("&Mail Recepiant"));
    mcCopyToFloppy = item(mcSend, "mcCopyToFloppy", tr("&Floppy Disk"));
    mcFile->addSeparator();
    mcExit = item(mcFile, "mcExit", tr("E&xit"));

    mcDisplay = bar->addMenu(tr("&Display"));
    mcDisplay->setObjectName("mcDisplay");
    mcDisplayOptions = mcDisplay->addMenu(tr("Display Options"));
    mcDisplayOptions->setObjectName("mcDisplayOptions");
    // The position in this list is the value of Station::ViewFilter, which UpdateActions uses as
    // an index into mcViewFilter, so the order must not change. QT_TR_NOOP only marks the texts
    // for the translators; tr() in the loop below fetches the translation.
    const char* filters[7] = {QT_TR_NOOP("Display all files"),
                              QT_TR_NOOP("Display only deleted files"),
                              QT_TR_NOOP("Display only files not deleted"),
                              QT_TR_NOOP("Display only files with enhancements"),
                              QT_TR_NOOP("Display only files without enhancements"),
                              QT_TR_NOOP("Display only marked files"),
                              QT_TR_NOOP("Display only files not marked")};
    // Exactly one filter and one fixed-image mode carry a check mark.
    auto* filterGroup = new QActionGroup(this);
    filterGroup->setObjectName("mcViewFilterGroup");
    filterGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    for (int i = 0; i < 7; ++i) {
        // Separators before 1, 3 and 5 leave "all files" by itself and keep each filter next to
        // its opposite: deleted, enhanced and marked.
        if (i == 1 || i == 3 || i == 5)
            mcDisplayOptions->addSeparator();
        mcViewFilter[i] = mcDisplayOptions->addAction(tr(filters[i]));
        mcViewFilter[i]->setObjectName(QString("mcViewFilter%1").arg(i));
        mcViewFilter[i]->setCheckable(true);
        filterGroup->addAction(mcViewFilter[i]);
    }
    mcViewFilter[0]->setChecked(true);
    mcShowFixed = mcDisplay->addMenu(tr("Show &Fixed Image"));
    mcShowFixed->setObjectName("mcShowFixed");
    // As with the filters, the position is the value of Station::FixedImageMode: 0 for no fixed
    // image, 1 for side by side, 2 for top and bottom.
    const char* fixed[3] = {QT_TR_NOOP("&No"), QT_TR_NOOP("&Side/Side"), QT_TR_NOOP("&Top/Bottom")};
    auto* fixedGroup = new QActionGroup(this);
    fixedGroup->setObjectName("mcShowFixedGroup");
    fixedGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    for (int i = 0; i < 3; ++i) {
        mcFixed[i] = mcShowFixed->addAction(tr(fixed[i]));
        mcFixed[i]->setObjectName(QString("mcFixed%1").arg(i));
        mcFixed[i]->setCheckable(true);
        fixedGroup->addAction(mcFixed[i]);
    }
    mcFixed[0]->setChecked(true);
    mcPageStrip = item(mcDisplay, "mcPageStrip", tr("Page Strip"));
    mcPageStrip->setCheckable(true);
    // Starts checked, and UpdateActions does not touch this mark, unlike those of the two options
    // further down, which it copies from the station.
    mcPageStrip->setChecked(true);
    mcDisplay->addSeparator();
    mcShowAdminTools = item(mcDisplay, "mcShowAdminTools", tr("Show &Administrative Tools"));
    mcShowAdminTools->setCheckable(true);
    mcShowNags = item(mcDisplay, "mcShowNags", tr("Show &Nag Messages"));
    mcShowNags->setCheckable(true);
    mcDisplay->addSeparator();
    mcDelay = item(mcDisplay, "mcDelay", tr("Set De&lay"));

    mnuTools = bar->addMenu(tr("&Tools"));
    mnuTools->setObjectName("mnuTools");
    mcBatchProcessing = mnuTools->addMenu(tr("&Batch Processing"));
    mcBatchProcessing->setObjectName("mcBatchProcessing");
    mcBatchRotate = mcBatchProcessing->addMenu(tr("Batch &Rotate"));
    mcBatchRotate->setObjectName("mcBatchRotate");
    mcBatchRotate_Left = item(mcBatchRotate, "mcBatchRotate_Left", tr("Rotate 90° &Left"));
    mcBatchRotate_Flip = item(mcBatchRotate, "mcBatchRotate_Flip", tr("Rotate 1&80°"));
    mcBatchRotate_Right = item(mcBatchRotate, "mcBatchRotate_Right", tr("Rotate 90° &Right"));
    mcBatchConvert = item(mcBatchProcessing, "mcBatchConvert", tr("Batch &Convert"));
    mcBatchOcr = item(mcBatchProcessing, "mcBatchOcr", tr("Batch &OCR"));
    mc_BatchResize = item(mcBatchProcessing, "mc_BatchResize", tr("Batch Resi&ze"));
    // These three are hidden but still created, because UpdateActions enables and disables them
    // through their pointers along with the visible items.
    mcBatchConvert->setVisible(false);
    mcBatchOcr->setVisible(false);
    mc_BatchResize->setVisible(false);
    mcBatchProcessing->addSeparator();
    mcBatchEnhance = mcBatchProcessing->addMenu(tr("Batch &Enhance"));
    mcBatchEnhance->setObjectName("mcBatchEnhance");
    mcEhanceCurrent = item(mcBatchEnhance, "mcEhanceCurrent", tr("Current &Settings"));
    mcEnhanceLoad = item(mcBatchEnhance, "mcEnhanceLoad", tr("&Load Settings"));
    mcEnhanceCusom = item(mcBatchEnhance, "mcEnhanceCusom", tr("&Custom Settings"));
    mcSortIndex = mnuTools->addMenu(tr("&Sort Index"));
    mcSortIndex->setObjectName("mcSortIndex");
    mcSort_Filename = item(mcSortIndex, "mcSort_Filename", tr("File &Name"));
    mcSort_Filesize = item(mcSortIndex, "mcSort_Filesize", tr("File &Size"));
    mcExportPdf = item(mnuTools, "mcExportPdf", tr("Export Searchable PDF…"));
    mcFindBlanks = item(mnuTools, "mcFindBlanks", tr("Find Blank Pages"));
    mcFindTurned = item(mnuTools, "mcFindTurned", tr("Find Turned Pages"));
    mnuTools->addSeparator();
    mcAdminTools = mnuTools->addMenu(tr("Administrative Tools"));
    mcAdminTools->setObjectName("mcAdminTools");
    mnuCreateIndex = item(mcAdminTools, "mnuCreateIndex", tr("&Create Index"));
    mcAdminTools->addSeparator();
    mcProcessImage = item(mcAdminTools, "mcProcessImage", tr("Process &Current Image"));
    mcCloseIndex = item(mcAdminTools, "mcCloseIndex", tr("&Process Multiple Images"));
    mcAdminTools->addSeparator();
    mcRemoveFixed = item(mcAdminTools, "mcRemoveFixed", tr("Remove &fixed images"));
    mcRemoveBlanks = item(mcAdminTools, "mcRemoveBlanks", tr("Remove &Blank Pages"));
    mcAdminTools->addSeparator();
    mcReplaceWithFixed = item(mcAdminTools, "mcReplaceWithFixed", tr("Replace Images with &Enhanced Image"));
    mnuTools->addSeparator();
    mcAutoStepping = mnuTools->addMenu(tr("&Auto Step"));
    mcAutoStepping->setObjectName("mcAutoStepping");
    mcStepForward = item(mcAutoStepping, "mcStepForward", tr("Step &Forward"));
    mcStepForward->setCheckable(true);
    mcStepBackward = item(mcAutoStepping, "mcStepBackward", tr("Step &Backwards"));

    mcHelp = bar->addMenu(tr("&Help"));
    mcHelp->setObjectName("mcHelp");
    mcQuickHelp = item(mcHelp, "mcQuickHelp", tr("&Quick Help"));
    mcHelp->addSeparator();
    mcAbout = item(mcHelp, "mcAbout", tr("&About"));
    mcHelp->addSeparator();
    mcKeyList = item(mcHelp, "mcKeyList", tr("&Keys"));
}

// Copies the state of the station to the menus, buttons and caption and writes nothing back, so it
// can be called again after any change. Setting a check mark from here emits toggled but not
// triggered, so a command connected to triggered does not run.
void frmMain::UpdateActions() {
    // A click on a checkable item flips its mark by itself; taking the mark from the station puts
    // it right again when the command left the option as it was.
    mcShowAdminTools->setChecked(m_station.ShowAdminTools);
    mcAdminTools->setEnabled(m_station.ShowAdminTools);
    mcShowNags->setChecked(m_station.ShowNagMessages);
    mcStepForward->setChecked(m_station.StepForwardChecked);
    mcStepBackward->setChecked(false);
    // Each group keeps exactly one check mark.
    if (m_station.ViewFilter >= 0 && m_station.ViewFilter < int(mcViewFilter.size()))
        mcViewFilter[m_station.ViewFilter]->setChecked(true);
    // A value out of range leaves the earlier mark in place instead of reaching outside the array.
    // Checking one item unchecks the other through the exclusive group.
    if (m_station.FixedImageMode >= 0 && m_station.FixedImageMode < int(mcFixed.size()))
        mcFixed[m_station.FixedImageMode]->setChecked(true);

    // Auto step may stop without a record being shown (a question answered
    // before a mark, a key or a menu): the caption stops saying it runs.
    // The same text the display adds to the caption.
    const QString autoStep = QCoreApplication::translate("RecordDisplay", " - AutoStep On");
    // Only the ending is cut off, so "Vantrel - AutoStep On" becomes "Vantrel" and the rest of the
    // caption stays. The text and its context must match those the display uses, or the ending is
    // not recognised.
    if (!m_station.StepForwardChecked && windowTitle().endsWith(autoStep))
        setWindowTitle(windowTitle().chopped(autoStep.size()));

    // Without an index there is no record to act on.
    const bool open = !m_station.OpenIndexPath.isEmpty();
    // Command1 is not in the list, so it stays usable without an index. Command8 is missing too,
    // because it depends on the record shown; it is only switched off further down.
    for (QWidget* w : std::initializer_list<QWidget*>{Command2, Command3, Command4, Command5, Command6,
                                                      Command7, cmdMarkRedo, cmdDeleteFile, mcEnhanceFile})
        w->setEnabled(open);
    for (QAction* a : {mcRescan,           mcEMail,
                       mcCopyToFloppy,     mcBatchRotate_Left,
                       mcBatchRotate_Flip, mcBatchRotate_Right,
                       mcBatchConvert,     mcBatchOcr,
                       mc_BatchResize,     mcEhanceCurrent,
                       mcEnhanceLoad,      mcEnhanceCusom,
                       mcSort_Filename,    mcSort_Filesize,
                       mcProcessImage,     mcCloseIndex,
                       mcRemoveFixed,      mcRemoveBlanks,
                       mcReplaceWithFixed, mcExportPdf,
                       mcFindBlanks,       mcFindTurned})
        a->setEnabled(open);
    // A running auto step can always be stopped.
    for (QAction* a : {mcStepForward, mcStepBackward})
        a->setEnabled(open || m_station.StepForwardChecked);
    // The display sets these per record while an index is open.
    if (!open) {
        // These are only ever switched off here. Switching them on for an open index would undo
        // what the display has just chosen for the record, since ShowCurrentRecord calls this
        // function right after it.
        mcPrintImage->setEnabled(false);
        mcPrintEnhanced->setEnabled(false);
        Command8->setEnabled(false);
    }
}

// The display goes first: it can add the auto step text to the caption, and UpdateActions then
// removes that text if auto step is no longer running.
void frmMain::ShowCurrentRecord() {
    RecordDisplay::ShowCurrentRecord(m_station, *this);
    UpdateActions();
    RefreshReviewAids();
}

// Not called by the constructor, so whoever creates the window has to call it. The placement is
// restored before the start-up commands, so that what they show meets the window in its restored
// place.
void frmMain::Load() {
    RestorePlacement();
    Startup::Run(m_station, *this);
}

// ForceClose passes over the job check, Startup::Shutdown and the saving of the placement.
// Otherwise a running job refuses the close before Shutdown is even asked, and ignoring the event
// keeps the window open.
void frmMain::closeEvent(QCloseEvent* event) {
    // A running or paused job owns the window; its own dialog ends it.
    if (!ForceClose && m_station.JobsRunning > 0) {
        event->ignore();
        return;
    }
    if (ForceClose) {
        event->accept();
    } else if (Startup::Shutdown(m_station, *this)) {
        // Saved only once the shutdown has gone through, so a refused close leaves the stored
        // placement alone.
        SavePlacement();
        event->accept();
    } else {
        event->ignore();
    }
}

void frmMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    ApplyLayout();
}

// Qt holds back the resize event of a hidden window until it is shown, so showing can bring a
// resize as well. ApplyLayout must therefore bear being run several times in a row.
void frmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    ApplyLayout();
}

// Qt also reports changes of font, palette, language and enabled state here; only a change such as
// maximising or restoring calls for a new layout.
void frmMain::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        ApplyLayout();
}

// Installed on the application, this sees the events of objects in other windows too. Returning
// true stops an event, so the result of HandleKey decides whether the control with the focus still
// gets the key.
bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        // The platform window sees each key once, before the widgets do.
        if (watched == windowHandle() && windowHandle()) {
            // The key is only noted; returning false lets Qt pass it on to the widget, where it
            // comes through this filter again and can reach HandleKey.
            NoteKeyForNumLock(*static_cast<QKeyEvent*>(event));
            return false;
        }
        auto* w = qobject_cast<QWidget*>(watched);
        // Keys typed in a dialog belong to another window and pass untouched. While this window is
        // disabled, as it can be during a job, its keys do not reach HandleKey either.
        if (w && w->window() == this && isEnabled())
            return HandleKey(static_cast<QKeyEvent*>(event));
        return false;
    }
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter)
        HoverTip(watched);
    // Mouse events are looked at but not consumed, so hovering for a tip does not keep them from
    // the control.
    return QMainWindow::eventFilter(watched, event);
}
