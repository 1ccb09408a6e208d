#include "app/frmMain.h"

#include "components/imageview/ImageView.h"
#include "platform/NumLock.h"
#include "review/Display.h"
#include "review/Layout.h"
#include "review/StartupCommands.h"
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

QFrame* MakePicture(QWidget* parent, const char* name, QRgb bgr) {
    // Colours are written 0x00BBGGRR, as the design gives them.
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    f->setAutoFillBackground(true);
    QPalette pal = f->palette();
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
    WireRecognize();
    resize(TwipsToPixelsX(12465), TwipsToPixelsY(8595));
    UpdateActions();
    // Every typed key reaches the window's key handler before any control.
    qApp->installEventFilter(this);
}

frmMain::~frmMain() {
    if (m_station.Ui == this)
        m_station.Ui = nullptr;
}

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

void frmMain::BuildControls() {
    Client = new QWidget(this);
    Client->setObjectName("Client");
    Client->setAutoFillBackground(true);
    QPalette pal = Client->palette();
    pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    Client->setPalette(pal);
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
    auto* zoomLabel = new QLabel(" Zoom ", CoolBar1);
    CoolBar1->addWidget(zoomLabel);
    Combo1 = new QComboBox(CoolBar1);
    Combo1->setObjectName("Combo1");
    Combo1->setEditable(false); // picked from the list; typed characters never reach it
    Combo1->addItems({"10", "20", "30", "40", "50", "60", "75", "80", "90", "100", "125", "150", "175", "200",
                      "300", "Best Fit", "Fit to Width", "Fit to Height"});
    Combo1->setCurrentIndex(-1);
    Combo1->setMinimumWidth(TwipsToPixelsX(1935));
    CoolBar1->addWidget(Combo1);
    place(CoolBar1, 0, 0, 10500, 420);

    Command7 = MakeButton(Client, "Command7", "&Goto Record");
    place(Command7, 10680, 120, 1625, 375);
    Command3 = MakeButton(Client, "Command3", "Previous     [8]");
    place(Command3, 10680, 600, 1625, 375);
    Command2 = MakeButton(Client, "Command2", "Next            [2]");
    place(Command2, 10680, 1080, 1625, 375);
    Command2->setDefault(true);
    const int lineY[4] = {1680, 3240, 4080, 6120};
    for (int i = 0; i < 4; ++i) {
        Line[i] = MakePicture(Client, qPrintable(QString("Line%1").arg(i + 1)), 0x00FF0000);
        Line[i]->setGeometry(TwipsToPixelsX(10680), TwipsToPixelsY(lineY[i]) - 2,
                             TwipsToPixelsX(12360 - 10680), 4);
    }
    Command4 = MakeButton(Client, "Command4", "Rotate Left  [4]");
    place(Command4, 10680, 1800, 1625, 375);
    Command5 = MakeButton(Client, "Command5", "Rotate Right [6]");
    place(Command5, 10680, 2280, 1625, 375);
    Command6 = MakeButton(Client, "Command6", "Rotate 180    [0] ");
    place(Command6, 10680, 2760, 1625, 375);

    Picture3 = MakePicture(Client, "Picture3", 0x0000C000);
    place(Picture3, 10680, 3360, 1635, 555);
    cmdMarkRedo = MakeButton(Picture3, "cmdMarkRedo", "&Mark File");
    place(cmdMarkRedo, 20, 60, 1545, 375);

    Picture2 = MakePicture(Client, "Picture2", 0x00C00000);
    place(Picture2, 10680, 4200, 1635, 1815);
    mcEnhanceFile = MakeButton(Picture2, "mcEnhanceFile", "&Enhance");
    place(mcEnhanceFile, 20, 60, 1560, 375);
    Command1 = MakeButton(Picture2, "Command1", "Configure Enhancement");
    place(Command1, 20, 540, 1560, 495);
    Command8 = MakeButton(Picture2, "Command8", "Remove Enhancement");
    place(Command8, 20, 1200, 1560, 495);

    Picture1 = MakePicture(Client, "Picture1", 0x000000FF);
    place(Picture1, 10680, 6240, 1635, 555);
    cmdDeleteFile = MakeButton(Picture1, "cmdDeleteFile", "De&lete File");
    place(cmdDeleteFile, 20, 60, 1560, 375);

    for (QWidget* w :
         std::initializer_list<QWidget*>{Command1, Command2, Command3, Command4, Command5, Command6, Command7,
                                         Command8, cmdMarkRedo, cmdDeleteFile, mcEnhanceFile}) {
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
}

void frmMain::BuildMenus() {
    QMenuBar* bar = menuBar();
    auto item = [](QMenu* menu, const char* name, const QString& text) {
        QAction* a = menu->addAction(text);
        a->setObjectName(name);
        return a;
    };

    mcFile = bar->addMenu("&File");
    mcFile->setObjectName("mcFile");
    cmLoad = item(mcFile, "cmLoad", "&Load Index");
    mcClose = item(mcFile, "mcClose", "&Close Index");
    mcFile->addSeparator();
    mcSelectScanner = item(mcFile, "mcSelectScanner", "Select S&canner");
    mcRescan = item(mcFile, "mcRescan", "&Rescan");
    mcFile->addSeparator();
    mcPrint = mcFile->addMenu("&Print");
    mcPrint->setObjectName("mcPrint");
    mcPrintImage = item(mcPrint, "mcPrintImage", "Print &Image");
    mcPrintEnhanced = item(mcPrint, "mcPrintEnhanced", "Print &Enhanced Image");
    mcSend = mcFile->addMenu("&Send To");
    mcSend->setObjectName("mcSend");
    mcEMail = item(mcSend, "mcEMail", "&Mail Recepiant");
    mcCopyToFloppy = item(mcSend, "mcCopyToFloppy", "&Floppy Disk");
    mcFile->addSeparator();
    mcExit = item(mcFile, "mcExit", "E&xit");

    mcDisplay = bar->addMenu("&Display");
    mcDisplay->setObjectName("mcDisplay");
    mcDisplayOptions = mcDisplay->addMenu("Display Options");
    mcDisplayOptions->setObjectName("mcDisplayOptions");
    const char* filters[7] = {"Display all files",
                              "Display only deleted files",
                              "Display only files not deleted",
                              "Display only files with enhancements",
                              "Display only files without enhancements",
                              "Display only marked files",
                              "Display only files not marked"};
    // Exactly one filter and one fixed-image mode carry a check mark.
    auto* filterGroup = new QActionGroup(this);
    filterGroup->setObjectName("mcViewFilterGroup");
    filterGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    for (int i = 0; i < 7; ++i) {
        if (i == 1 || i == 3 || i == 5)
            mcDisplayOptions->addSeparator();
        mcViewFilter[i] = mcDisplayOptions->addAction(filters[i]);
        mcViewFilter[i]->setObjectName(QString("mcViewFilter%1").arg(i));
        mcViewFilter[i]->setCheckable(true);
        filterGroup->addAction(mcViewFilter[i]);
    }
    mcViewFilter[0]->setChecked(true);
    mcShowFixed = mcDisplay->addMenu("Show &Fixed Image");
    mcShowFixed->setObjectName("mcShowFixed");
    const char* fixed[3] = {"&No", "&Side/Side", "&Top/Bottom"};
    auto* fixedGroup = new QActionGroup(this);
    fixedGroup->setObjectName("mcShowFixedGroup");
    fixedGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    for (int i = 0; i < 3; ++i) {
        mcFixed[i] = mcShowFixed->addAction(fixed[i]);
        mcFixed[i]->setObjectName(QString("mcFixed%1").arg(i));
        mcFixed[i]->setCheckable(true);
        fixedGroup->addAction(mcFixed[i]);
    }
    mcFixed[0]->setChecked(true);
    mcDisplay->addSeparator();
    mcShowAdminTools = item(mcDisplay, "mcShowAdminTools", "Show &Administrative Tools");
    mcShowAdminTools->setCheckable(true);
    mcShowNags = item(mcDisplay, "mcShowNags", "Show &Nag Messages");
    mcShowNags->setCheckable(true);
    mcDisplay->addSeparator();
    mcDelay = item(mcDisplay, "mcDelay", "Set De&lay");

    mnuTools = bar->addMenu("&Tools");
    mnuTools->setObjectName("mnuTools");
    mcBatchProcessing = mnuTools->addMenu("&Batch Processing");
    mcBatchProcessing->setObjectName("mcBatchProcessing");
    mcBatchRotate = mcBatchProcessing->addMenu("Batch &Rotate");
    mcBatchRotate->setObjectName("mcBatchRotate");
    mcBatchRotate_Left = item(mcBatchRotate, "mcBatchRotate_Left", QString::fromUtf8("Rotate 90° &Left"));
    mcBatchRotate_Flip = item(mcBatchRotate, "mcBatchRotate_Flip", QString::fromUtf8("Rotate 1&80°"));
    mcBatchRotate_Right = item(mcBatchRotate, "mcBatchRotate_Right", QString::fromUtf8("Rotate 90° &Right"));
    mcBatchConvert = item(mcBatchProcessing, "mcBatchConvert", "Batch &Convert");
    mcBatchOcr = item(mcBatchProcessing, "mcBatchOcr", "Batch &OCR");
    mc_BatchResize = item(mcBatchProcessing, "mc_BatchResize", "Batch Resi&ze");
    mcBatchConvert->setVisible(false);
    mcBatchOcr->setVisible(false);
    mc_BatchResize->setVisible(false);
    mcBatchProcessing->addSeparator();
    mcBatchEnhance = mcBatchProcessing->addMenu("Batch &Enhance");
    mcBatchEnhance->setObjectName("mcBatchEnhance");
    mcEhanceCurrent = item(mcBatchEnhance, "mcEhanceCurrent", "Current &Settings");
    mcEnhanceLoad = item(mcBatchEnhance, "mcEnhanceLoad", "&Load Settings");
    mcEnhanceCusom = item(mcBatchEnhance, "mcEnhanceCusom", "&Custom Settings");
    mcSortIndex = mnuTools->addMenu("&Sort Index");
    mcSortIndex->setObjectName("mcSortIndex");
    mcSort_Filename = item(mcSortIndex, "mcSort_Filename", "File &Name");
    mcSort_Filesize = item(mcSortIndex, "mcSort_Filesize", "File &Size");
    mcExportPdf = item(mnuTools, "mcExportPdf", QString::fromUtf8("Export Searchable PDF…"));
    mcFindBlanks = item(mnuTools, "mcFindBlanks", "Find Blank Pages");
    mcFindTurned = item(mnuTools, "mcFindTurned", "Find Turned Pages");
    mnuTools->addSeparator();
    mcAdminTools = mnuTools->addMenu("Administrative Tools");
    mcAdminTools->setObjectName("mcAdminTools");
    mnuCreateIndex = item(mcAdminTools, "mnuCreateIndex", "&Create Index");
    mcAdminTools->addSeparator();
    mcProcessImage = item(mcAdminTools, "mcProcessImage", "Process &Current Image");
    mcCloseIndex = item(mcAdminTools, "mcCloseIndex", "&Process Multiple Images");
    mcAdminTools->addSeparator();
    mcRemoveFixed = item(mcAdminTools, "mcRemoveFixed", "Remove &fixed images");
    mcRemoveBlanks = item(mcAdminTools, "mcRemoveBlanks", "Remove &Blank Pages");
    mcAdminTools->addSeparator();
    mcReplaceWithFixed = item(mcAdminTools, "mcReplaceWithFixed", "Replace Images with &Enhanced Image");
    mnuTools->addSeparator();
    mcAutoStepping = mnuTools->addMenu("&Auto Step");
    mcAutoStepping->setObjectName("mcAutoStepping");
    mcStepForward = item(mcAutoStepping, "mcStepForward", "Step &Forward");
    mcStepForward->setCheckable(true);
    mcStepBackward = item(mcAutoStepping, "mcStepBackward", "Step &Backwards");

    mcHelp = bar->addMenu("&Help");
    mcHelp->setObjectName("mcHelp");
    mcQuickHelp = item(mcHelp, "mcQuickHelp", "&Quick Help");
    mcHelp->addSeparator();
    mcAbout = item(mcHelp, "mcAbout", "&About");
}

void frmMain::UpdateActions() {
    mcShowAdminTools->setChecked(m_station.ShowAdminTools);
    mcAdminTools->setEnabled(m_station.ShowAdminTools);
    mcShowNags->setChecked(m_station.ShowNagMessages);
    mcStepForward->setChecked(m_station.StepForwardChecked);
    mcStepBackward->setChecked(false);
    // Each group keeps exactly one check mark.
    if (m_station.ViewFilter >= 0 && m_station.ViewFilter < int(mcViewFilter.size()))
        mcViewFilter[m_station.ViewFilter]->setChecked(true);
    if (m_station.FixedImageMode >= 0 && m_station.FixedImageMode < int(mcFixed.size()))
        mcFixed[m_station.FixedImageMode]->setChecked(true);

    // Auto step may stop without a record being shown (a question answered
    // before a mark, a key or a menu): the caption stops saying it runs.
    const QString autoStep = " - AutoStep On";
    if (!m_station.StepForwardChecked && windowTitle().endsWith(autoStep))
        setWindowTitle(windowTitle().chopped(autoStep.size()));

    // Without an index there is no record to act on.
    const bool open = !m_station.OpenIndexPath.isEmpty();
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
        mcPrintImage->setEnabled(false);
        mcPrintEnhanced->setEnabled(false);
        Command8->setEnabled(false);
    }
}

void frmMain::ShowCurrentRecord() {
    RecordDisplay::ShowCurrentRecord(m_station, *this);
    UpdateActions();
}

void frmMain::Load() {
    Startup::Run(m_station, *this);
}

void frmMain::closeEvent(QCloseEvent* event) {
    // A running or paused job owns the window; its own dialog ends it.
    if (!ForceClose && m_station.JobsRunning > 0) {
        event->ignore();
        return;
    }
    if (ForceClose || Startup::Shutdown(m_station, *this))
        event->accept();
    else
        event->ignore();
}

void frmMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    ApplyLayout();
}

void frmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    ApplyLayout();
}

void frmMain::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        ApplyLayout();
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        // The platform window sees each key once, before the widgets do.
        if (watched == windowHandle() && windowHandle()) {
            NoteKeyForNumLock(*static_cast<QKeyEvent*>(event));
            return false;
        }
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && w->window() == this && isEnabled())
            return HandleKey(static_cast<QKeyEvent*>(event));
        return false;
    }
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter)
        HoverTip(watched);
    return QMainWindow::eventFilter(watched, event);
}
