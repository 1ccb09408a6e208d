// Layout on every resize, and the hover tips in the status bar.
#include "app/frmMain.h"
#include "components/imageview/ImageView.h"
#include "review/Layout.h"
#include "review/ViewLabels.h"
#include "store/Station.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStatusBar>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QToolBar>

namespace {

// Paints a button's caption wrapped onto several lines where one line is too
// narrow, as the design's two-line buttons show theirs; text() stays the caption.
class WrappedCaptions : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* button = qobject_cast<QPushButton*>(watched);
        if (!button || event->type() != QEvent::Paint)
            return false;
        QStylePainter painter(button);
        QStyleOptionButton option;
        option.initFrom(button);
        option.features = button->isDefault() ? QStyleOptionButton::DefaultButton : QStyleOptionButton::None;
        if (button->isDown())
            option.state |= QStyle::State_Sunken;
        painter.drawControl(QStyle::CE_PushButtonBevel, option);
        const QRect text = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        painter.drawItemText(text, Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic, option.palette,
                             button->isEnabled(), button->text(), QPalette::ButtonText);
        return true;
    }
};

// The design's buttons are small and their captions were set in an 8-point
// sans font; the platform's default font is larger and would clip them.
void StyleButtons(frmMain& w) {
    const QString name = "WrappedCaptions";
    if (w.findChild<QObject*>(name, Qt::FindDirectChildrenOnly))
        return;
    auto* wrap = new WrappedCaptions(&w);
    wrap->setObjectName(name);
    QFont font("Sans Serif");
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(8);
    for (QPushButton* b : {w.Command1, w.Command2, w.Command3, w.Command4, w.Command5, w.Command6, w.Command7,
                           w.Command8, w.cmdMarkRedo, w.cmdDeleteFile, w.mcEnhanceFile})
        b->setFont(font);
    for (QPushButton* b : {w.Command1, w.Command8})
        b->installEventFilter(wrap);
}

} // namespace

void frmMain::ApplyLayout() {
    // A snap resizes the window, which lays out again from inside resize();
    // that inner pass is left to this one.
    if (!Client || m_layingOut)
        return;
    const QScopedValueRollback guard(m_layingOut, true);
    StyleButtons(*this);
    const bool normal = !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
    const QSize outer = frameGeometry().size();
    if (auto snap =
            Layout::SnapOuterPixels(normal, outer.width(), outer.height(), logicalDpiX(), logicalDpiY())) {
        const QSize frameExtra = outer - size();
        resize(snap->width - frameExtra.width(), snap->height - frameExtra.height());
    }
    // Lay out for the client as it is now. A snap made while the window was
    // still being shown sends no resize event of its own, so the client is
    // brought to the window's size here, not left at the size before it.
    if (QLayout* own = layout()) {
        own->invalidate();
        own->activate();
    }

    // The inner height reaches down to the bottom of the status bar, as the
    // design's arithmetic assumes; the views end above the status bar.
    const int statusBarPixels = statusBar()->isVisibleTo(this) ? statusBar()->height() : 0;
    const int SW = PixelsToTwipsX(Client->width());
    const int SH = PixelsToTwipsY(Client->height() + statusBarPixels);
    const int S = PixelsToTwipsY(statusBarPixels);
    const int B = PixelsToTwipsY(CoolBar1->height());
    const int E = PixelsToTwipsX(mcEnhanceFile->width());

    for (QPushButton* b : {Command2, Command3, Command4, Command5, Command6, Command7})
        b->move(TwipsToPixelsX(Layout::RightAligned(SW, PixelsToTwipsX(b->width()))), b->y());

    const Layout::Views v = Layout::PlaceViewsAboveStatusBar(SW, SH, B, m_station.FixedImageMode, S);
    // A window narrower than the button column leaves no room: the views
    // shrink to nothing. Rounding to pixels never takes a view past the
    // client's bottom edge.
    auto place = [this](QWidget* w, const Layout::Rect& r) {
        const int top = TwipsToPixelsY(r.top);
        const int height = std::min(TwipsToPixelsY(r.height), Client->height() - top);
        w->setGeometry(TwipsToPixelsX(r.left), top, std::max(0, TwipsToPixelsX(r.width)),
                       std::max(0, height));
    };
    place(ImageView1[0], v.view0);
    if (v.view1Placed)
        place(ImageView1[1], v.view1);
    else
        ImageView1[1]->setVisible(false); // unplaced, it would cover view 0 at its designed place

    for (ImageView* view : ImageView1) {
        if (m_station.ZoomCode < 1) {
            view->SetFitMode(-1);
            if (m_station.ZoomCode == -1)
                view->SetFitMode(1);
            else if (m_station.ZoomCode == -2)
                view->SetFitMode(0);
        } else {
            view->SetZoom(m_station.ZoomCode);
        }
    }
    if (!m_station.OpenIndexPath.isEmpty()) {
        ImageView1[0]->Refresh();
    } else {
        ImageView1[0]->setVisible(false);
        ImageView1[1]->setVisible(false);
    }

    const int lineLeft = TwipsToPixelsX(Layout::LineStart(SW, E));
    for (QFrame* l : Line)
        l->setGeometry(lineLeft, l->y(), TwipsToPixelsX(SW) - lineLeft, l->height());
    for (QFrame* p : {Picture1, Picture2, Picture3})
        p->move(TwipsToPixelsX(Layout::RightAligned(SW, PixelsToTwipsX(p->width()))), p->y());
    CoolBar1->resize(TwipsToPixelsX(Layout::BandWidth(SW, E)), CoolBar1->height());
    // The state badge sits in view 0's top right corner, wherever that is now.
    if (m_labels)
        m_labels->Update(m_station.CurrentRecord, m_station.FixedImageMode,
                         !m_station.OpenIndexPath.isEmpty());
}

void frmMain::HoverTip(QObject* watched) {
    // Controls are told apart by identity: dialogs have buttons of the same names.
    const struct {
        QWidget* control;
        const char* tip;
    } tips[] = {
        {Command4, QT_TR_NOOP("This will rotate the image left 90°.")},
        {Command5, QT_TR_NOOP("This will rotate the image right 90°.")},
        {Command6, QT_TR_NOOP("This will rotate the image 180°.")},
        {cmdMarkRedo, QT_TR_NOOP("This will mark the image for rescan.")},
        {Command2, QT_TR_NOOP("This will move you to the next file in the index.")},
        {Command3, QT_TR_NOOP("This will move you to the previous file in the index.")},
        {Command7, QT_TR_NOOP("This will ask you which file to move to in the index.")},
        {Command8, QT_TR_NOOP("This will remove the selected section from the image.")},
        {cmdDeleteFile, QT_TR_NOOP("This will delete the file from disc.")},
    };
    if (watched == Client) {
        // A move over a control reaches the background too, passed up by the
        // control; only the background itself shows the background's tip.
        const QWidget* under = QApplication::widgetAt(QCursor::pos());
        if (under && under != Client)
            return;
        Panel[0]->setText(m_station.StatusTips.value(0));
        return;
    }
    for (const auto& t : tips)
        if (watched == t.control) {
            Panel[0]->setText(tr(t.tip));
            return;
        }
}
