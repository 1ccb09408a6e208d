// Layout on every resize, and the hover tips in the status bar.
#include "ImageView.h"
#include "Layout.h"
#include "Station.h"
#include "frmMain.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>

// Measures the widgets in pixels, converts to twips for the Layout functions, which decide the
// places, and converts their answers back to pixels. Without Client there is no inner size to
// measure, so nothing is placed.
void frmMain::ApplyLayout() {
    if (!Client)
        return;
    const bool normal = !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
    if (auto snap = Layout::SnapOuterSize(normal, PixelsToTwipsX(frameGeometry().width()),
                                          PixelsToTwipsY(frameGeometry().height()))) {
        // The snapped size is that of the outer frame while resize() takes the inner size, so the
        // frame's share comes off: 816 outer with 16 of frame asks for 800.
        const QSize frameExtra = frameGeometry().size() - size();
        resize(TwipsToPixelsX(snap->width) - frameExtra.width(), TwipsToPixelsY(snap->height) - frameExtra.height());
        // The resize brings its own layout pass; going on here would place the widgets from sizes
        // about to change.
        return;
    }
    // The inner height reaches down to the bottom of the status bar, as the
    // design's arithmetic assumes.
    const int SW = PixelsToTwipsX(Client->width());
    const int SH = PixelsToTwipsY(Client->height() + statusBar()->height());
    const int B = PixelsToTwipsY(CoolBar1->height());
    const int E = PixelsToTwipsX(mcEnhanceFile->width());

    // Only the horizontal place follows the window; each button keeps its own y.
    for (QPushButton* b : {Command2, Command3, Command4, Command5, Command6, Command7})
        b->move(TwipsToPixelsX(Layout::RightAligned(SW, PixelsToTwipsX(b->width()))), b->y());

    const Layout::Views v = Layout::PlaceViews(SW, SH, B, m_station.FixedImageMode);
    auto place = [this](QWidget* w, const Layout::Rect& r) {
        w->setGeometry(TwipsToPixelsX(r.left), TwipsToPixelsY(r.top), TwipsToPixelsX(r.width),
                       TwipsToPixelsY(r.height));
    };
    place(ImageView1[0], v.view0);
    // When the mode does not place view 1, it keeps its former geometry.
    if (v.view1Placed)
        place(ImageView1[1], v.view1);

    for (ImageView* view : ImageView1) {
        // A ZoomCode of 1 or more is handed on as the zoom itself. Below that it selects a fit: -1
        // becomes fit mode 1, -2 becomes fit mode 0, and other values, 0 included, leave fit mode
        // -1.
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

    // The lines run from this edge to the right border: with the client 1000 pixels wide and the
    // edge at 300, each is 700 long.
    const int lineLeft = TwipsToPixelsX(Layout::LineStart(SW, E));
    for (QFrame* l : Line)
        l->setGeometry(lineLeft, l->y(), TwipsToPixelsX(SW) - lineLeft, l->height());
    for (QFrame* p : {Picture1, Picture2, Picture3})
        p->move(TwipsToPixelsX(Layout::RightAligned(SW, PixelsToTwipsX(p->width()))), p->y());
    CoolBar1->resize(TwipsToPixelsX(Layout::BandWidth(SW, E)), CoolBar1->height());
}

// Widgets are matched by object name, so renaming one in the table loses its tip. A widget not
// listed leaves the panel's text alone; the pointer reaching Client puts the standing text back.
void frmMain::HoverTip(QObject* watched) {
    static const struct {
        const char* name;
        const char* tip;
    } tips[] = {
        {"Command4", "This will rotate the image left 90°."},
        {"Command5", "This will rotate the image right 90°."},
        {"Command6", "This will rotate the image 180°."},
        {"cmdMarkRedo", "This will mark the image for rescan."},
        {"Command2", "This will move you to the next file in the index."},
        {"Command3", "This will move you to the previous file in the index."},
        {"Command7", "This will ask you which file to move to in the index."},
        {"Command8", "This will remove the selected section from the image."},
        {"cmdDeleteFile", "This will delete the file from disc."},
    };
    if (watched == Client) {
        Panel[0]->setText(m_station.StatusTips.value(0));
        return;
    }
    const QString name = watched->objectName();
    for (const auto& t : tips)
        if (name == t.name) {
            Panel[0]->setText(QString::fromUtf8(t.tip));
            return;
        }
}
