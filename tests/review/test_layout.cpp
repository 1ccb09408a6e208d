/*
 * Checks where the review window puts its views, buttons, lines and status bar, and that texts
 * fit. The LayoutArithmetic tests feed tables of numbers to the pure Layout functions, which work
 * in twips, 1440 to the inch. The Window_ tests then show a real window, resize it or switch its
 * view mode, and compare the widgets' pixel geometry with the same functions, converting through
 * the window's own scale. Views appear only with an index open, so tests that measure them call
 * OpenIndex first.
 */
#include "MainWindowTest.h"
#include "app/frmMain.h"
#include "components/imageview/ImageView.h"
#include "fixtures/Fixtures.h"
#include "platform/Clock.h"
#include "platform/Events.h"
#include "platform/ScriptedPrompts.h"
#include "review/Layout.h"
#include "store/Station.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QToolBar>
#include <gtest/gtest.h>

// Failures show texts as texts.
[[maybe_unused]] static void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

using Layout::Rect;

// Twips throughout. The views get the width less 1650: 10650 - 1650 = 9000. They start at 480 and
// lose another 240 at the bottom: 8000 - 480 - 240 = 7280. Mode 1 splits the width around a gap:
// 9000 / 2 = 4500, so view 0 is 4490 wide and view 1 starts at 4510.
TEST(LayoutArithmetic, ViewsByFixedImageMode) {
    // SW, SH, B, mode -> view 0, view 1
    const struct {
        int SW, SH, B, mode;
        Rect view0;
        // False in mode 0, where view 1 gets no place and its rectangle is not compared.
        bool placed;
        Rect view1;
    } table[] = {
        {10650, 8000, 420, 0, {0, 480, 9000, 7280}, false, {}},
        {10650, 8000, 420, 1, {0, 480, 4490, 7280}, true, {4510, 480, 4500, 7280}},
        {10650, 8000, 420, 2, {0, 480, 9000, 3640}, true, {0, 4150, 9000, 3575}},
        {12465, 8595, 420, 1, {0, 480, 5397, 7875}, true, {5417, 480, 5407, 7875}},
    };
    for (const auto& row : table) {
        const Layout::Views v = Layout::PlaceViews(row.SW, row.SH, row.B, row.mode);
        EXPECT_EQ(v.view0, row.view0) << row.SW << " mode " << row.mode;
        EXPECT_EQ(v.view1Placed, row.placed) << row.mode;
        if (row.placed) {
            EXPECT_EQ(v.view1, row.view1) << row.SW << " mode " << row.mode;
        }
    }
    // 12000 - 1560 - 100. The line starts exactly where the band ends, so both functions must give
    // the same number.
    EXPECT_EQ(Layout::LineStart(12000, 1560), 10340);
    EXPECT_EQ(Layout::BandWidth(12000, 1560), 10340);
    // 12000 - 1625: the left edge that makes an item of that width end at the right border.
    EXPECT_EQ(Layout::RightAligned(12000, 1625), 10375);
}

// One dimension is corrected in each call, width before height, so 4000 x 8000 needs two calls to
// reach 5000 x 9000.
TEST(LayoutArithmetic, MinimumSizeSnap) {
    // normal state, outer width, outer height -> size to set (or none)
    const struct {
        bool normal;
        int w, h;
        std::optional<Layout::Size> snap;
    } table[] = {
        {true, 4000, 8000, Layout::Size{5000, 8000}}, // the width first; the next resize snaps the height
        {true, 5000, 8000, Layout::Size{5000, 9000}},
        {true, 12465, 8595, Layout::Size{12465, 9000}},
        {true, 5000, 9000, std::nullopt},
        {false, 4000, 4000, std::nullopt}, // minimised or maximised windows are left alone
    };
    for (const auto& row : table)
        EXPECT_EQ(Layout::SnapOuterSize(row.normal, row.w, row.h), row.snap) << row.w << " x " << row.h;
}

// Pixels must be rounded up, or the result stays under the minimum and snaps again. At 96 dpi 5000
// / 15 = 333.3, so 334 pixels, which are 5010 twips. At 120 dpi 5000 / 12 = 416.7, so 417. At 144
// dpi a pixel is 10 twips and 500 x 900 fits exactly. Unlike the version in twips, this one
// corrects both dimensions at once.
TEST(LayoutArithmetic, MinimumSizeInPixelsReallyReachesTheMinimum) {
    // dpi, outer pixels -> pixels to set (or none); 15 twips a pixel at 96 dpi, 12 at 120
    const struct {
        int dpi, w, h;
        std::optional<Layout::Size> snap;
    } table[] = {
        {96, 200, 700, Layout::Size{334, 700}}, // 333 px would be 4995 twips
        {96, 333, 700, Layout::Size{334, 700}},
        {96, 334, 599, Layout::Size{334, 600}}, // 600 px are exactly 9000 twips
        {96, 100, 100, Layout::Size{334, 600}}, // too narrow and too short: both at once
        {96, 334, 600, std::nullopt},
        {120, 416, 900, Layout::Size{417, 900}}, // 416 px would be 4992 twips
        {120, 417, 749, Layout::Size{417, 750}},
        {120, 300, 500, Layout::Size{417, 750}},
        {120, 417, 750, std::nullopt},
        {144, 499, 899, Layout::Size{500, 900}},
    };
    for (const auto& row : table) {
        const auto snap = Layout::SnapOuterPixels(true, row.w, row.h, row.dpi, row.dpi);
        EXPECT_EQ(snap, row.snap) << row.dpi << " dpi " << row.w << " x " << row.h;
        if (snap) {
            // The snapped size counts as the minimum, so the next layout goes on.
            EXPECT_GE(Layout::PixelsToTwips(snap->width, row.dpi), Layout::MinWidth);
            EXPECT_GE(Layout::PixelsToTwips(snap->height, row.dpi), Layout::MinHeight);
            // Snapping a snapped size must give nothing; otherwise each resize would cause
            // another.
            EXPECT_EQ(Layout::SnapOuterPixels(true, snap->width, snap->height, row.dpi, row.dpi),
                      std::nullopt);
        }
    }
    EXPECT_EQ(Layout::SnapOuterPixels(false, 100, 100, 96, 96), std::nullopt);
}

// In mode 0 the view ends at the top of the bar, or higher where the design left a gap. With B 420
// and S 330: 8000 - 330 - 480 = 7190. With B 480 the designed view ends at 7700, 45 above the
// designed bar of 255, and that gap is kept: 7190 - 45 = 7145. In mode 2 the extra height is
// shared: 330 - 255 = 75, so each view loses 38, 3640 to 3602 and 3575 to 3537.
TEST(LayoutArithmetic, ViewsEndAboveTheRealStatusBar) {
    // SH (down to the status bar's bottom), B, mode, status bar height S -> view heights; SW 10650
    const struct {
        int SH, B, mode, S;
        int height0, height1;
    } table[] = {
        {8000, 420, 1, 240, 7280, 7280}, // the design's example, its bar 16 px high at 96 dpi
        {8000, 420, 0, 0, 7520, 0},      // no status bar: the views reach the bottom
        {8000, 420, 0, 255, 7265, 0},    // the designed bar: as designed, 15 twips would be under it
        {8000, 420, 0, 330, 7190, 0},    // 22 px at 96 dpi
        {8000, 420, 1, 330, 7190, 7190},
        {8000, 480, 0, 330, 7145, 0},    // a taller band keeps the design's gap above the bar
        {8000, 420, 2, 330, 3602, 3537}, // both halves give up the bar's extra height
        {9000, 420, 2, 450, 4042, 3977},
    };
    for (const auto& row : table) {
        const Layout::Views v = Layout::PlaceViewsAboveStatusBar(10650, row.SH, row.B, row.mode, row.S);
        const std::string at = std::to_string(row.SH) + " B " + std::to_string(row.B) + " mode " +
                               std::to_string(row.mode) + " S " + std::to_string(row.S);
        EXPECT_EQ(v.view0.height, row.height0) << at;
        // The rule behind the numbers: no view reaches below the top of the status bar, whatever
        // the mode.
        EXPECT_LE(v.view0.top + v.view0.height, row.SH - row.S) << at;
        // The status bar takes height only; the width must stay that of the plain placement.
        EXPECT_EQ(v.view0.width, Layout::PlaceViews(10650, row.SH, row.B, row.mode).view0.width) << at;
        if (row.mode) {
            EXPECT_EQ(v.view1.height, row.height1) << at;
            EXPECT_LE(v.view1.top + v.view1.height, row.SH - row.S) << at;
        }
    }
}

namespace {

struct Window_ : MainWindowTest {
    // Sets the station up by hand with a single record. UpdateActions comes last, once path, count
    // and record are in place.
    void OpenIndex() {
        const QString idx = dir.filePath("job.idx");
        fixtures::WriteIndex(idx, {fixtures::Record(QFile::encodeName(dir.filePath("P1.TIF")))});
        station->OpenIndexPath = idx;
        station->RecordCount = 1;
        station->LoadRecord(1);
        window->UpdateActions();
    }
    // The window's own scale, so the expected values hold at the dpi the test happens to run at.
    int TwX(int px) { return window->PixelsToTwipsX(px); }
    int TwY(int px) { return window->PixelsToTwipsY(px); }
};

} // namespace

TEST_F(Window_, LayoutPlacesViewsButtonsLinesAndBand) {
    OpenIndex();
    window->show();
    for (int mode : {0, 1, 2}) {
        window->mcFixed[mode]->trigger();
        // Larger than the 5000 x 9000 minimum, so snapping does not interfere. From the second
        // mode on the size is unchanged and Qt sends no resize, so the new layout has to come from
        // the menu item itself.
        window->resize(window->TwipsToPixelsX(11000), window->TwipsToPixelsY(9600));
        const int S = TwY(window->statusBar()->height());
        const int SW = TwX(window->Client->width());
        // Layout measures down to the bottom of the status bar, but the client area ends at its
        // top, so the bar's height is added back.
        const int SH = TwY(window->Client->height()) + S;
        const Layout::Views v =
            Layout::PlaceViewsAboveStatusBar(SW, SH, TwY(window->CoolBar1->height()), mode, S);
        const QRect g0 = window->ImageView1[0]->geometry();
        EXPECT_EQ(g0, QRect(0, window->TwipsToPixelsY(480), window->TwipsToPixelsX(v.view0.width),
                            window->TwipsToPixelsY(v.view0.height)))
            << mode;
        // isVisibleTo asks whether the view itself is hidden within the window, whether or not the
        // window is on screen.
        EXPECT_EQ(window->ImageView1[1]->isVisibleTo(window.get()), mode != 0) << mode;
        if (mode) {
            EXPECT_EQ(window->ImageView1[1]->geometry(),
                      QRect(window->TwipsToPixelsX(v.view1.left), window->TwipsToPixelsY(v.view1.top),
                            window->TwipsToPixelsX(v.view1.width), window->TwipsToPixelsY(v.view1.height)))
                << mode;
        }
        // The three menu items act as one choice: exactly the triggered one is checked.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(window->mcFixed[i]->isChecked(), i == mode) << mode;
        EXPECT_EQ(station->FixedImageMode, mode);
    }
    const int right = window->Client->width();
    // QRect::right() is the last column inside the widget, hence the + 1. One pixel of tolerance
    // covers rounding from twips.
    for (QWidget* w : std::initializer_list<QWidget*>{window->Command2, window->Command3, window->Command4,
                                                      window->Command5, window->Command6, window->Command7,
                                                      window->Picture1, window->Picture2, window->Picture3})
        EXPECT_NEAR(w->geometry().right() + 1, right, 1) << w->objectName().toStdString();
    for (QFrame* line : window->Line)
        EXPECT_NEAR(line->geometry().right() + 1, right, 1);
    // The line beside the band starts where the band ends, as LineStart and BandWidth agree.
    EXPECT_NEAR(window->Line[0]->x(), window->CoolBar1->width(), 1);
}

TEST_F(Window_, TheStatusBarNeverCoversAView) {
    OpenIndex();
    window->show();
    // The status bar as tall as it comes out here, and taller (a larger font).
    for (int extra : {0, 9}) {
        // A minimum above the size hint forces a taller bar without depending on the fonts
        // installed.
        window->statusBar()->setMinimumHeight(window->statusBar()->sizeHint().height() + extra);
        for (int mode : {0, 1, 2}) {
            window->mcFixed[mode]->trigger();
            for (const QSize size : {QSize(900, 640), QSize(1000, 800), QSize(1210, 917)}) {
                window->resize(size);
                const QRect bar = window->statusBar()->geometry();
                const QRect client = window->Client->geometry();
                ASSERT_EQ(client.bottom() + 1, bar.top())
                    << "the client area ends where the status bar starts";
                // Mode 0 shows one view, the others two. The hidden view is not measured.
                for (int i = 0; i < (mode ? 2 : 1); ++i) {
                    const QRect view = window->ImageView1[i]->geometry();
                    EXPECT_LE(view.bottom(), client.height() - 1)
                        << "view " << i << " mode " << mode << " at " << size.width() << " x "
                        << size.height() << " status bar " << bar.height();
                    // Guards the other way, since a tiny view would pass the check above. Stacked
                    // views must each get more than a third of the client height, the others more
                    // than half.
                    EXPECT_GT(view.height(), client.height() / (mode == 2 ? 3 : 2))
                        << "and no room is wasted";
                }
            }
        }
    }
}

TEST_F(Window_, StartUpLaysOutForTheSnappedSize) {
    OpenIndex();
    // Designed 8595 twips high, which start-up snaps to 9000 before the
    // window is first seen: the views fill the client of the snapped window.
    ASSERT_LT(TwY(window->frameGeometry().height()), Layout::MinHeight);
    // Showing the window is what snaps it, so the height is checked before and after this call.
    window->show();
    EXPECT_GE(TwY(window->frameGeometry().height()), Layout::MinHeight);
    const QRect client = window->Client->geometry();
    // Client area, status bar and window bottom must meet without a gap or an overlap.
    EXPECT_EQ(client.bottom() + 1, window->statusBar()->geometry().top());
    EXPECT_EQ(window->statusBar()->geometry().bottom() + 1, window->height());
    const int S = TwY(window->statusBar()->height());
    const Layout::Views v = Layout::PlaceViewsAboveStatusBar(TwX(client.width()), TwY(client.height()) + S,
                                                             TwY(window->CoolBar1->height()), 0, S);
    EXPECT_EQ(window->ImageView1[0]->height(), window->TwipsToPixelsY(v.view0.height));
    // No grey strip below the view beyond the design's own gap above the status bar.
    EXPECT_LE(client.height() - window->ImageView1[0]->geometry().bottom() - 1, window->TwipsToPixelsY(60));
}

// Choosing two views must not bring them up while no index is open.
TEST_F(Window_, WithoutAnIndexLayoutHidesBothViews) {
    window->show();
    window->mcFixed[1]->trigger();
    EXPECT_FALSE(window->ImageView1[0]->isVisibleTo(window.get()));
    EXPECT_FALSE(window->ImageView1[1]->isVisibleTo(window.get()));
}

// Each size starts from the window the previous one left. The cases are too narrow, too short,
// both, just under the limit, and exactly on it.
TEST_F(Window_, SmallWindowsSnapToTheMinimumSizeAndLayOutAgain) {
    OpenIndex();
    window->show();
    // asked outer size in twips -> the window reaches 5000 x 9000 and is laid out for the size it has
    const QSize table[] = {{3000, 9500}, {7000, 4000}, {3000, 4000}, {4990, 8990}, {5000, 9000}};
    for (const QSize asked : table) {
        // resize sets the size without the frame, while the minimum applies to the outer size, so
        // the checks below use frameGeometry.
        window->resize(window->TwipsToPixelsX(asked.width()), window->TwipsToPixelsY(asked.height()));
        const std::string at = std::to_string(asked.width()) + " x " + std::to_string(asked.height());
        EXPECT_GE(TwX(window->frameGeometry().width()), Layout::MinWidth) << at;
        EXPECT_GE(TwY(window->frameGeometry().height()), Layout::MinHeight) << at;
        const int right = window->Client->width();
        EXPECT_EQ(window->Command2->geometry().right() + 1, right)
            << at << ": the button column is on screen";
        EXPECT_EQ(window->Picture2->geometry().right() + 1, right) << at;
        const int SW = TwX(right);
        // Mode 0 leaves 1650 twips for the button column: a client 5000 wide gives a view of 3350.
        EXPECT_EQ(window->ImageView1[0]->width(), std::max(0, window->TwipsToPixelsX(SW - 1650))) << at;
        EXPECT_LE(window->ImageView1[0]->geometry().bottom(), window->Client->height() - 1) << at;
    }
}

TEST_F(Window_, ResizeAppliesTheZoomCodeToBothViews) {
    OpenIndex();
    window->show();
    // Codes below 1 choose a fit and leave the zoom at 0: -1 gives fit 1, -2 gives 0, and 0 gives
    // -1. A positive code is the percentage itself; its fit column is not compared.
    const struct {
        int32_t code;
        int16_t fit;
        int32_t zoom;
    } table[] = {{-1, 1, 0}, {-2, 0, 0}, {0, -1, 0}, {150, 0, 150}};
    for (const auto& row : table) {
        station->ZoomCode = row.code;
        // Setting the code alone changes no view here; the resize applies it. The width grows by
        // 10 each time because Qt sends no resize event for an unchanged size.
        window->resize(window->width() + 10, window->height());
        for (ImageView* v : window->ImageView1) {
            if (row.code < 1) {
                EXPECT_EQ(v->FitMode(), row.fit) << row.code;
            }
            EXPECT_EQ(v->Zoom(), row.zoom) << row.code;
        }
    }
}

TEST_F(Window_, HoverTipsInPanelOne) {
    station->StatusTips = {"Background tip", "one"};
    const struct {
        QWidget* control;
        const char* tip; // nullptr: the panel keeps its text
    } table[] = {
        {window->Command4, "This will rotate the image left 90°."},
        {window->Command5, "This will rotate the image right 90°."},
        {window->Command6, "This will rotate the image 180°."},
        {window->cmdMarkRedo, "This will mark the image for rescan."},
        {window->Command2, "This will move you to the next file in the index."},
        {window->Command3, "This will move you to the previous file in the index."},
        {window->Command7, "This will ask you which file to move to in the index."},
        {window->Command8, "This will remove the selected section from the image."},
        {window->cmdDeleteFile, "This will delete the file from disc."},
        {window->Client, "Background tip"},
        {window->mcEnhanceFile, nullptr},
        {window->Command1, nullptr},
    };
    window->show(); // no index: the views are hidden and the background is bare
    for (const auto& row : table) {
        // A known text, so a control without a tip can be seen to leave the panel alone.
        window->Panel[0]->setText("before");
        // The background is tried near its lower left corner, away from the button column on the
        // right and the band at the top.
        const QPoint at =
            row.control == window->Client ? QPoint(20, window->Client->height() - 20) : QPoint(2, 2);
        // The real pointer is moved as well, so code that asks for the cursor position gets the
        // same answer as the event.
        QCursor::setPos(row.control->mapToGlobal(at));
        // Unhandled moves pass on to the parent, as they do under the pointer.
        QMouseEvent move(QEvent::MouseMove, at, row.control->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(row.control, &move);
        // The tips contain a degree sign, so they have to be decoded as UTF-8.
        EXPECT_EQ(window->Panel[0]->text(), row.tip ? QString::fromUtf8(row.tip) : QString("before"))
            << row.control->objectName().toStdString();
    }
}

TEST_F(Window_, ButtonCaptionsFitTheirButtons) {
    window->show();
    // Enabled, as with a record shown: the captions in full colour.
    for (QPushButton* b : window->findChildren<QPushButton*>())
        b->setEnabled(true);
    for (QPushButton* b : window->findChildren<QPushButton*>()) {
        const std::string name = b->objectName().toStdString();
        QStyleOptionButton option;
        option.initFrom(b);
        // The area the current style leaves for the caption inside frame and margins, which may be
        // clearly smaller than the button.
        const QRect room = b->style()->subElementRect(QStyle::SE_PushButtonContents, &option, b);
        const QFontMetrics fm = b->fontMetrics();
        // The & only marks the access key and takes no room when drawn.
        const QString caption = QString(b->text()).remove('&');
        // One-line buttons need the caption on one line; taller ones may wrap it.
        const QRect needed =
            room.height() < 2 * fm.lineSpacing()
                ? QRect(room.topLeft(), QSize(fm.horizontalAdvance(caption), fm.height()))
                : fm.boundingRect(room, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, caption);
        EXPECT_TRUE(room.contains(needed)) << name << " needs " << needed.width() << " x " << needed.height()
                                           << " in " << room.width() << " x " << room.height();
        // As painted: no ink in the outer columns, so nothing is cut off.
        const QImage shot = b->grab().toImage().convertToFormat(QImage::Format_Grayscale8);
        int edgeInk = 0, ink = 0;
        for (int y = room.top(); y <= room.bottom(); ++y)
            for (int x = room.left(); x <= room.right(); ++x) {
                // Dark pixels, below 90 of 255, count as caption ink.
                const bool dark = shot.pixelColor(x, y).value() < 90;
                ink += dark;
                // The three outermost columns on each side. Ink there means the caption runs into
                // the edge and is probably cut off.
                edgeInk += dark && (x < room.left() + 3 || x > room.right() - 3);
            }
        // Without any ink the edge check would pass on a blank button.
        EXPECT_GT(ink, 0) << name;
        EXPECT_EQ(edgeInk, 0) << name;
    }
}
