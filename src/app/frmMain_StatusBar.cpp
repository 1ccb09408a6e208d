// The status bar: its five panels, the time of day and the Num Lock state.
#include "app/frmMain.h"
#include "platform/NumLock.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QStatusBar>
#include <QTime>
#include <QTimer>

void frmMain::BuildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName("StatusBar1");
    bar->setSizeGripEnabled(true);
    const char* tips[3] = {QT_TR_NOOP("This displays the file name."),
                           QT_TR_NOOP("This displays the file size."),
                           QT_TR_NOOP("This displays the images rotation.")};
    for (int i = 0; i < 5; ++i) {
        Panel[i] = new QLabel(bar);
        Panel[i]->setObjectName(QString("Panel%1").arg(i + 1));
        Panel[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        if (i < 3)
            Panel[i]->setToolTip(tr(tips[i]));
        if (i == 0)
            bar->addWidget(Panel[i], 1);
        else
            bar->addPermanentWidget(Panel[i]);
    }
    ClearPanels();
    Panel[1]->setMinimumWidth(TwipsToPixelsX(1400));
    Panel[2]->setMinimumWidth(TwipsToPixelsX(900));
    Panel[3]->setMinimumWidth(TwipsToPixelsX(500));
    Panel[3]->setAlignment(Qt::AlignCenter);

    // The time of day and the Num Lock state keep themselves up to date, as
    // the status bar did; Num Lock is asked often enough to follow a press
    // made in another program.
    m_numLock = MakeNumLockState();
    auto* clock = new QTimer(this);
    auto tick = [this] {
        Panel[4]->setText(QTime::currentTime().toString("h:mm AP"));
        ShowNumLock();
    };
    connect(clock, &QTimer::timeout, this, tick);
    clock->start(250);
    tick();
}

void frmMain::ClearPanels() {
    Panel[0]->setText(QCoreApplication::translate(
        "Station", "No index loaded. Please choose Load from the File menu to open one."));
    Panel[1]->setText("0.0");
    Panel[2]->setText("0");
    Panel[2]->setVisible(true);
}

void frmMain::SetNumLockSource(std::unique_ptr<NumLockState> source) {
    m_numLock = std::move(source);
    ShowNumLock();
}

void frmMain::ShowNumLock() {
    const std::optional<bool> on = m_numLock ? m_numLock->Query() : std::nullopt;
    // "NUM", dimmed while Num Lock is off; blank while the state is unknown.
    Panel[3]->setText(on ? tr("NUM") : QString());
    Panel[3]->setEnabled(on.value_or(false));
}

void frmMain::NoteKeyForNumLock(const QKeyEvent& event) {
    if (!m_numLock)
        return;
    m_numLock->KeyPressed(event.key(), event.modifiers());
    if (event.key() == Qt::Key_NumLock || (event.modifiers() & Qt::KeypadModifier))
        ShowNumLock();
}
