/*
 * Builds a fixed-size progress window and turns the user's clicks into state that a running job
 * polls. The buttons stop nothing by themselves: Cancel sets a flag, and Pause flips its own
 * caption, which is the pause state. Clicks arrive only while events are processed, so a job has
 * to keep calling DoTimes, YieldEvents or WaitWhilePaused. Yields are throttled by a timer that
 * the constructor starts and each yield restarts.
 */
#include "jobs/frmStatusDialog.h"

#include "jobs/ProgressBar.h"
#include "platform/Clock.h"
#include "platform/Events.h"
#include "store/Station.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    // By default QLabel guesses the format, and a file name that looks like markup would be
    // rendered as rich text.
    label->setTextFormat(Qt::PlainText);
    // Long paths must not widen the fixed window.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}
} // namespace

frmStatusDialog::frmStatusDialog(Station& station)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_station(station) {
    setObjectName("frmStatusDialog");
    setWindowTitle(tr("Please Wait...."));
    lblDoing = MakeLabel(this, "lblDoing", {});
    ProgressBar1 = new ProgressBar(this);
    ProgressBar1->setObjectName("ProgressBar1");
    lblFile = MakeLabel(this, "lblFile", tr("Current File:"));
    lblTimeTook = MakeLabel(this, "lblTimeTook", tr("Time Took:"));
    lblEstTime = MakeLabel(this, "lblEstTime", tr("Estimated Time:"));
    CancelButton = new QPushButton(tr("Cancel"), this);
    CancelButton->setObjectName("CancelButton");
    cmdPause = new QPushButton(tr("Pause"), this);
    cmdPause->setObjectName("cmdPause");
    optOnTop = new QCheckBox(tr("Stay on top"), this);
    optOnTop->setObjectName("optOnTop");
    optOnTop->setLayoutDirection(Qt::RightToLeft); // text to the left of the box

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(CancelButton);
    buttons->addStretch();
    buttons->addWidget(cmdPause);
    buttons->addStretch();
    buttons->addWidget(optOnTop);
    auto* column = new QVBoxLayout(this);
    // Six rows share a small fixed window.
    column->setContentsMargins(8, 4, 8, 4);
    column->setSpacing(1);
    // The casts give the braced list a single element type, without which the loop would not
    // compile.
    for (QWidget* w : {static_cast<QWidget*>(lblDoing), static_cast<QWidget*>(ProgressBar1),
                       static_cast<QWidget*>(lblFile), static_cast<QWidget*>(lblTimeTook),
                       static_cast<QWidget*>(lblEstTime)})
        column->addWidget(w);
    column->addLayout(buttons);

    const double dpiX = logicalDpiX() / 1440.0, dpiY = logicalDpiY() / 1440.0;
    // The sizes count 1/1440 inch, so the window follows the logical DPI: at 96 DPI it is 402 by
    // 134 pixels.
    setFixedSize(qRound(6030 * dpiX), qRound(2010 * dpiY));

    connect(CancelButton, &QPushButton::clicked, this, [this] { Canceled = true; });
    // The caption is the only record of the pause state, so setting it elsewhere also pauses or
    // resumes the job.
    connect(cmdPause, &QPushButton::clicked, this,
            [this] { cmdPause->setText(cmdPause->text() == tr("Pause") ? tr("Resume") : tr("Pause")); });
    m_sinceYield.start();
}

void frmStatusDialog::DoTimes() {
    // The :: is needed because this member hides the free function of the same name.
    const TimesText text =
        ::DoTimes(m_timing, m_station.clock.Timer(), ProgressBar1->Max(), ProgressBar1->Value());
    lblTimeTook->setText(text.TimeTook);
    lblEstTime->setText(text.EstTime);
    YieldEvents();
}

bool frmStatusDialog::Paused() const {
    return cmdPause->text() == tr("Resume");
}

bool frmStatusDialog::YieldDue() const {
    // An interval of zero or less turns the throttle off, and every call yields.
    return m_station.YieldIntervalMs <= 0 || m_sinceYield.elapsed() >= m_station.YieldIntervalMs;
}

void frmStatusDialog::YieldEvents(bool force) {
    if (!force && !YieldDue())
        return;
    m_station.events.YieldEvents();
    m_sinceYield.restart();
}

void frmStatusDialog::WaitWhilePaused() {
    // Waiting processes events, which may delete this dialog. The guard is tested first in each
    // round, so no member is touched after that.
    QPointer<frmStatusDialog> self(this);
    // The wait goes through the clock, so that it sleeps in the program and not in tests.
    while (self && Paused() && !Canceled)
        m_station.clock.Wait(0.05, m_station.events);
}

void frmStatusDialog::KeepOnTop() {
    // This takes the focus anew at each call; the window gets no lasting stay-on-top flag.
    if (optOnTop->isChecked())
        activateWindow();
}

void frmStatusDialog::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Works one way only: restoring this dialog does not restore the main window.
    if (event->type() == QEvent::WindowStateChange && isMinimized() && MainWindow)
        MainWindow->showMinimized();
}

void frmStatusDialog::closeEvent(QCloseEvent* event) {
    // The job still writes to the labels and the bar, so the window must stay until the job has
    // seen the flag.
    if (JobRunning) {
        Canceled = true;
        event->ignore();
        return;
    }
    event->accept();
}
