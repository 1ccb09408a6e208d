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
#include <QCursor>
#include <QFile>
#include <QFrame>
#include <QCoreApplication>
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

TEST(LayoutArithmetic, ViewsByFixedImageMode) {
    // SW, SH, B, mode -> view 0, view 1
    const struct {
        int SW, SH, B, mode;
        Rect view0;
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
    EXPECT_EQ(Layout::LineStart(12000, 1560), 10340);
    EXPECT_EQ(Layout::BandWidth(12000, 1560), 10340);
    EXPECT_EQ(Layout::RightAligned(12000, 1625), 10375);
}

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

namespace {

struct Window_ : ::testing::Test {
    QTemporaryDir dir;
    ScriptedPrompts prompts;
    ScriptedEvents events;
    FakeClock clock;
    std::unique_ptr<Station> station;
    std::unique_ptr<frmMain> window;

    void SetUp() override {
        station = std::make_unique<Station>(prompts, events, clock, dir.path(),
                                            dir.filePath("registry.reg").toStdString());
        window = std::make_unique<frmMain>(*station);
        window->ForceClose = true;
    }
    void OpenIndex() {
        const QString idx = dir.filePath("job.idx");
        fixtures::WriteIndex(idx, {fixtures::Record(QFile::encodeName(dir.filePath("P1.TIF")))});
        station->OpenIndexPath = idx;
        station->RecordCount = 1;
        station->LoadRecord(1);
    }
    int TwX(int px) { return window->PixelsToTwipsX(px); }
    int TwY(int px) { return window->PixelsToTwipsY(px); }
};

} // namespace

TEST_F(Window_, LayoutPlacesViewsButtonsLinesAndBand) {
    OpenIndex();
    window->show();
    for (int mode : {0, 1, 2}) {
        window->mcFixed[mode]->trigger();
        window->resize(window->TwipsToPixelsX(11000), window->TwipsToPixelsY(9600));
        const int SW = TwX(window->Client->width());
        const int SH = TwY(window->Client->height() + window->statusBar()->height());
        const Layout::Views v = Layout::PlaceViews(SW, SH, TwY(window->CoolBar1->height()), mode);
        const QRect g0 = window->ImageView1[0]->geometry();
        EXPECT_EQ(g0, QRect(0, window->TwipsToPixelsY(480), window->TwipsToPixelsX(v.view0.width),
                            window->TwipsToPixelsY(v.view0.height)))
            << mode;
        EXPECT_EQ(window->ImageView1[1]->isVisibleTo(window.get()), mode != 0) << mode;
        if (mode) {
            EXPECT_EQ(window->ImageView1[1]->geometry(),
                      QRect(window->TwipsToPixelsX(v.view1.left), window->TwipsToPixelsY(v.view1.top),
                            window->TwipsToPixelsX(v.view1.width), window->TwipsToPixelsY(v.view1.height)))
                << mode;
        }
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(window->mcFixed[i]->isChecked(), i == mode) << mode;
        EXPECT_EQ(station->FixedImageMode, mode);
    }
    const int right = window->Client->width();
    for (QWidget* w : std::initializer_list<QWidget*>{window->Command2, window->Command3, window->Command4,
                                                      window->Command5, window->Command6, window->Command7,
                                                      window->Picture1, window->Picture2, window->Picture3})
        EXPECT_NEAR(w->geometry().right() + 1, right, 1) << w->objectName().toStdString();
    for (QFrame* line : window->Line)
        EXPECT_NEAR(line->geometry().right() + 1, right, 1);
    EXPECT_NEAR(window->Line[0]->x(), window->CoolBar1->width(), 1);
}

TEST_F(Window_, WithoutAnIndexLayoutHidesBothViews) {
    window->show();
    window->mcFixed[1]->trigger();
    EXPECT_FALSE(window->ImageView1[0]->isVisibleTo(window.get()));
    EXPECT_FALSE(window->ImageView1[1]->isVisibleTo(window.get()));
}

TEST_F(Window_, SmallWindowsSnapToTheMinimumSize) {
    OpenIndex();
    window->show();
    window->resize(window->TwipsToPixelsX(3000), window->TwipsToPixelsY(9500));
    EXPECT_GE(TwX(window->frameGeometry().width()), 4990);
    window->resize(window->TwipsToPixelsX(7000), window->TwipsToPixelsY(4000));
    EXPECT_GE(TwY(window->frameGeometry().height()), 8990);
}

TEST_F(Window_, ResizeAppliesTheZoomCodeToBothViews) {
    OpenIndex();
    window->show();
    const struct {
        int32_t code;
        int16_t fit;
        int32_t zoom;
    } table[] = {{-1, 1, 0}, {-2, 0, 0}, {0, -1, 0}, {150, 0, 150}};
    for (const auto& row : table) {
        station->ZoomCode = row.code;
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
        window->Panel[0]->setText("before");
        const QPoint at = row.control == window->Client ? QPoint(20, window->Client->height() - 20) : QPoint(2, 2);
        QCursor::setPos(row.control->mapToGlobal(at));
        // Unhandled moves pass on to the parent, as they do under the pointer.
        QMouseEvent move(QEvent::MouseMove, at, row.control->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(row.control, &move);
        EXPECT_EQ(window->Panel[0]->text(), row.tip ? QString::fromUtf8(row.tip) : QString("before"))
            << row.control->objectName().toStdString();
    }
}

TEST_F(Window_, ButtonCaptionsFitTheirButtons) {
    window->show();
    for (QPushButton* b : window->findChildren<QPushButton*>()) {
        const std::string name = b->objectName().toStdString();
        QStyleOptionButton option;
        option.initFrom(b);
        const QRect room = b->style()->subElementRect(QStyle::SE_PushButtonContents, &option, b);
        const QFontMetrics fm = b->fontMetrics();
        const QString caption = QString(b->text()).remove('&');
        // One-line buttons need the caption on one line; taller ones may wrap it.
        const QRect needed = room.height() < 2 * fm.lineSpacing()
                                 ? QRect(room.topLeft(), QSize(fm.horizontalAdvance(caption), fm.height()))
                                 : fm.boundingRect(room, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, caption);
        EXPECT_TRUE(room.contains(needed)) << name << " needs " << needed.width() << " x " << needed.height()
                                           << " in " << room.width() << " x " << room.height();
        // As painted: no ink in the outer columns, so nothing is cut off.
        const QImage shot = b->grab().toImage().convertToFormat(QImage::Format_Grayscale8);
        int edgeInk = 0, ink = 0;
        for (int y = room.top(); y <= room.bottom(); ++y)
            for (int x = room.left(); x <= room.right(); ++x) {
                const bool dark = shot.pixelColor(x, y).value() < 90;
                ink += dark;
                edgeInk += dark && (x < room.left() + 3 || x > room.right() - 3);
            }
        EXPECT_GT(ink, 0) << name;
        EXPECT_EQ(edgeInk, 0) << name;
    }
}
