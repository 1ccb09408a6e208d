// The engine's operations on small generated pages with known answers.
#include "CleanupPages.h"
#include "components/cleanup/CleanupOps.h"

#include <QPainter>
#include <allheaders.h>
#include <cmath>
#include <gtest/gtest.h>

using namespace cleanuptest;
using cleanup::Page;

namespace {
// The chosen flag is set last because it may itself be one of the three just cleared.
CleanupSettings Only(bool CleanupSettings::*flag) {
    CleanupSettings s;
    s.deskewOn = s.borderOn = s.despeckleOn = false;
    s.*flag = true;
    return s;
}

QImage Blank(int w, int h) {
    QImage page(w, h, QImage::Format_Grayscale8);
    page.fill(255);
    return page;
}

// The angle the text is drawn at, in degrees, and whether the page is 1 bit deep rather than 8.
struct SkewCase {
    double skew;
    bool bilevel;
};
class DeskewAngles : public ::testing::TestWithParam<SkewCase> {};
} // namespace

TEST_P(DeskewAngles, TurnsBackByTheDrawnAngle) {
    const SkewCase c = GetParam();
    Page page{ToPix(TextPage(150, c.skew), c.bilevel, 150), 150};
    const int w = pixGetWidth(page.pix.get()), h = pixGetHeight(page.pix.get());
    // Deskew returns the turn it made, not the skew it found, so the sign flips: text drawn at
    // -4.2 must give 4.2 within 0.1 degrees.
    EXPECT_NEAR(cleanup::Deskew(page, CleanupSettings()), -c.skew, 0.1);
    EXPECT_EQ(pixGetWidth(page.pix.get()), w);
    EXPECT_EQ(pixGetHeight(page.pix.get()), h);
    EXPECT_EQ(pixGetDepth(page.pix.get()), c.bilevel ? 1 : 8);
    EXPECT_EQ(pixGetXRes(page.pix.get()), 150);
    PixPtr ink = cleanup::InkMask(page.pix.get());
    // The angle is measured afresh on the turned page, so a right return value with a wrong turn
    // still fails. NaN is accepted as no skew found.
    const double left = cleanup::FindSkew(ink.get(), 5, 150);
    EXPECT_TRUE(std::isnan(left) || std::fabs(left) < 0.1) << left;
}

INSTANTIATE_TEST_SUITE_P(Cleanup, DeskewAngles,
                         ::testing::Values(SkewCase{-4.2, true}, SkewCase{-1.3, true}, SkewCase{0.6, true},
                                           SkewCase{2.9, true}, SkewCase{-2.2, false}, SkewCase{1.7, false}));

TEST(CleanupDeskew, LeavesPagesAloneBelowTheSmallestAngleAboveTheLargestAndWithoutText) {
    // The second and third rows draw the same 8 degrees and differ only in the limit, 5 against
    // 10, so the limit alone decides whether the page turns.
    struct Case {
        double skew;
        double maxAngle;
        int lines;
        double expected;
    } cases[] = {
        {0.02, 5, 25, 0},
        {8, 5, 25, 0},
        {8, 10, 25, -8},
        {0, 5, 0, 0},
    };
    for (const Case& c : cases) {
        Page page{ToPix(TextPage(150, c.skew, c.lines), true, 150), 150};
        PixPtr before = Copy(page.pix.get());
        CleanupSettings s;
        s.deskewMaxAngle = c.maxAngle;
        const double turned = cleanup::Deskew(page, s);
        EXPECT_NEAR(turned, c.expected, 0.15) << c.skew << " max " << c.maxAngle;
        // A tolerance of 0.15 would let a turn of 0.02 degrees pass as 0, so pages that must stay
        // alone are also compared pixel for pixel with the copy taken before.
        if (c.expected == 0) {
            l_int32 same = 0;
            pixEqual(before.get(), page.pix.get(), &same);
            EXPECT_TRUE(same) << c.skew << " max " << c.maxAngle;
        }
    }
}

TEST(CleanupDeskew, BringsInWhiteAtTheCorners) {
    for (bool bilevel : {true, false}) {
        // On an all-black page, white can only come from the turn. Turning 400 x 300 by 4 degrees
        // about its centre uncovers about 10 pixels or more along an edge at each corner, enough
        // for the 6 x 6 squares checked below.
        QImage black = Blank(400, 300);
        black.fill(0);
        Page page{ToPix(black, bilevel, 150), 150};
        cleanup::RotatePage(page, 4.0);
        EXPECT_EQ(DarkIn(page.pix.get(), 0, 0, 6, 6), 0) << bilevel;
        EXPECT_EQ(DarkIn(page.pix.get(), 394, 294, 6, 6), 0) << bilevel;
        EXPECT_EQ(DarkIn(page.pix.get(), 150, 100, 100, 100), 100 * 100) << bilevel;
    }
}

TEST(CleanupBorder, RemovesTheBorderAndKeepsTheText) {
    for (bool bilevel : {true, false}) {
        const QImage drawn = TextPage(150, 0, 25, 3, true);
        Page page{ToPix(drawn, bilevel, 150), 150};
        const int w = pixGetWidth(page.pix.get()), h = pixGetHeight(page.pix.get());
        // The strip along each edge that must end up empty: a page 1240 pixels wide gives 1240 /
        // 40 + 2 = 33, and a narrow one at least 6.
        const int band = std::max(4, w / 40) + 2;
        const long inside = DarkIn(page.pix.get(), band, band, w - 2 * band, h - 2 * band);
        // Without ink at the top to begin with, the zero counts below would prove nothing, so the
        // test stops here.
        ASSERT_GT(DarkIn(page.pix.get(), 0, 0, w, band), 0);
        EXPECT_GT(cleanup::RemoveBlackBorder(page, CleanupSettings()), 0);
        EXPECT_EQ(DarkIn(page.pix.get(), 0, 0, w, band), 0) << bilevel;
        EXPECT_EQ(DarkIn(page.pix.get(), 0, h - band, w, band), 0) << bilevel;
        EXPECT_EQ(DarkIn(page.pix.get(), 0, 0, band, h), 0) << bilevel;
        EXPECT_EQ(DarkIn(page.pix.get(), w - band, 0, band, h), 0) << bilevel;
        EXPECT_EQ(DarkIn(page.pix.get(), band, band, w - 2 * band, h - 2 * band), inside) << bilevel;
    }
}

TEST(CleanupBorder, RemovesTheBorderOfASkewedScanOnceItIsStraightened) {
    for (double skew : {-2.5, 1.5}) {
        // Both pages take the same arguments except for the border, so after the same processing
        // their ink must match.
        Page bordered{ToPix(TextPage(150, skew, 25, 5, true), true, 150), 150};
        Page plain{ToPix(TextPage(150, skew, 25, 5, false), true, 150), 150};
        cleanup::ProcessPage(bordered, CleanupSettings());
        cleanup::ProcessPage(plain, CleanupSettings());
        const int w = pixGetWidth(bordered.pix.get()), h = pixGetHeight(bordered.pix.get());
        // On a page of 1240 x 1754 this frame is 86 and 122 pixels wide. If the whole page holds
        // no more ink than the area inside the frame, the frame is empty.
        const int x = w * 7 / 100, y = h * 7 / 100;
        const long all = DarkIn(bordered.pix.get(), 0, 0, w, h);
        EXPECT_EQ(all, DarkIn(bordered.pix.get(), x, y, w - 2 * x, h - 2 * y))
            << skew << ": border left over";
        EXPECT_EQ(all, DarkIn(plain.pix.get(), 0, 0, w, h)) << skew << ": the text as without a border";
    }
}

TEST(CleanupBorder, KeepsRulesThatTouchTheEdgeAndDarkPages) {
    QImage drawn = TextPage(150, 0, 10);
    {
        // The painter has its own block so that it is finished with the image before ToPix reads
        // it.
        QPainter p(&drawn);
        p.fillRect(0, 600, 500, 3, Qt::black);               // a rule running off the page
        p.fillRect(drawn.width() - 2, 900, 2, 4, Qt::black); // a nick at the edge
    }
    Page ruled{ToPix(drawn, true, 150), 150};
    PixPtr before = Copy(ruled.pix.get());
    cleanup::RemoveBlackBorder(ruled, CleanupSettings());
    l_int32 same = 0;
    pixEqual(before.get(), ruled.pix.get(), &same);
    EXPECT_TRUE(same);

    // On a page that is dark throughout, all the ink joins the edge, so wiping whatever touches
    // the edge would empty it. The call must report 0 and keep all 480000 pixels.
    QImage black = Blank(600, 800);
    black.fill(0);
    Page dark{ToPix(black, false, 150), 150};
    EXPECT_EQ(cleanup::RemoveBlackBorder(dark, CleanupSettings()), 0);
    EXPECT_EQ(DarkIn(dark.pix.get(), 0, 0, 600, 800), 600 * 800);
}

TEST(CleanupHoles, RemovesRoundHolesNearTheEdgesOnly) {
    QImage drawn = TextPage(150, 0, 25);
    // At 150 dpi the hole is 35 pixels across and its centre 71 from the edge. d / 2 drops the
    // half, so the radius drawn is 17 and the disc fits inside the 2 * d squares checked later.
    const int d = int(std::lround(6.0 / 25.4 * 150));  // a 6 mm hole
    const int c = int(std::lround(12.0 / 25.4 * 150)); // 12 mm in from the edge
    const int w = drawn.width(), h = drawn.height();
    {
        QPainter p(&drawn);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        for (int y : {h / 4, h / 2, 3 * h / 4})
            p.drawEllipse(QPoint(c, y), d / 2, d / 2);
        p.drawEllipse(QPoint(w / 2, h - 250), d / 2, d / 2); // 42 mm in: not a hole
        p.setPen(QPen(Qt::black, 3));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPoint(w - c, h / 3), d / 2, d / 2); // a light hole with a dark rim
    }
    Page page{ToPix(drawn, true, 150), 150};
    // On a page 1240 wide this area runs from x = 119 to 1110, between the holes on the left and
    // the rim on the right, so removing those must not alter the count.
    const long text = DarkIn(page.pix.get(), w / 10 - 5, 0, w * 8 / 10, h - 100);
    const long middle = DarkIn(page.pix.get(), w / 2 - d, h - 250 - d, 2 * d, 2 * d);
    EXPECT_EQ(cleanup::RemoveHolePunches(page, CleanupSettings()), 0); // off by default
    EXPECT_GT(cleanup::RemoveHolePunches(page, Only(&CleanupSettings::holesOn)), 0);
    for (int y : {h / 4, h / 2, 3 * h / 4})
        EXPECT_EQ(DarkIn(page.pix.get(), c - d, y - d, 2 * d, 2 * d), 0) << y;
    EXPECT_EQ(DarkIn(page.pix.get(), w - c - d, h / 3 - d, 2 * d, 2 * d), 0);
    EXPECT_EQ(DarkIn(page.pix.get(), w / 2 - d, h - 250 - d, 2 * d, 2 * d), middle);
    EXPECT_EQ(DarkIn(page.pix.get(), w / 10 - 5, 0, w * 8 / 10, h - 100), text);
}

TEST(CleanupLines, RemovesLongThinLinesAndKeepsCrossingStrokesAndSolidAreas) {
    QImage drawn = Blank(1240, 1754);
    {
        QPainter p(&drawn);
        p.fillRect(100, 400, 1000, 3, Qt::black);  // horizontal line
        p.fillRect(300, 600, 3, 900, Qt::black);   // vertical line
        p.fillRect(600, 380, 4, 43, Qt::black);    // a stroke across the horizontal line
        p.fillRect(800, 800, 120, 120, Qt::black); // a solid block
    }
    Page page{ToPix(drawn, true, 150), 150};
    EXPECT_GT(cleanup::RemoveLines(page, Only(&CleanupSettings::linesOn)), 0);
    // The checks leave out the stroke at x = 600 to 603: this one covers 100 to 594 and the next
    // 610 to 1099.
    EXPECT_EQ(DarkIn(page.pix.get(), 100, 398, 495, 7), 0);
    EXPECT_EQ(DarkIn(page.pix.get(), 610, 398, 490, 7), 0);
    EXPECT_EQ(DarkIn(page.pix.get(), 295, 600, 13, 900), 0);
    // The stroke and the line share 4 x 3 pixels. Erasing the line without keeping those would
    // leave 160 of the 172.
    EXPECT_EQ(DarkIn(page.pix.get(), 600, 380, 4, 43), 4 * 43); // the stroke stays whole
    EXPECT_EQ(DarkIn(page.pix.get(), 800, 800, 120, 120), 120 * 120);
}

TEST(CleanupDespeckle, RemovesSpecksUpToTheSizeScaledByResolution) {
    struct Case {
        int dpi;
        int size;
        bool removed;
    } cases[] = {{300, 1, true},  {300, 2, true}, {300, 3, true}, {300, 4, false},
                 {300, 6, false}, {600, 5, true}, {600, 6, true}, {600, 8, false}};
    // The rows bracket a limit that grows with the resolution: 3 pixels go and 4 stay at 300 dpi,
    // 6 go and 8 stay at 600.
    for (const Case& c : cases) {
        QImage drawn = Blank(800, 800);
        QPainter(&drawn).fillRect(400, 400, c.size, c.size, Qt::black);
        Page page{ToPix(drawn, true, c.dpi), c.dpi};
        cleanup::Despeckle(page, CleanupSettings());
        EXPECT_EQ(DarkIn(page.pix.get(), 0, 0, 800, 800), c.removed ? 0 : c.size * c.size)
            << c.size << " px at " << c.dpi << " dpi";
    }
}

TEST(CleanupDespeckle, KeepsTheDotsOfTextAndDottedLines) {
    for (int dpi : {150, 300}) {
        QImage drawn = TextPage(dpi, 0, 20, 4);
        {
            QPainter p(&drawn);
            // Dots at x = 200, 212 and so on to 596 make 34 of 9 pixels each, the 34 * 9 expected
            // below. A lone 3 x 3 speck goes at 300 dpi in the test above, so here the neighbours
            // must save them.
            for (int x = 200; x < 600; x += 12) // a dotted line
                p.fillRect(x, drawn.height() - 150, 3, 3, Qt::black);
            p.fillRect(drawn.width() - 100, drawn.height() / 2, 2, 2, Qt::black); // dust, far from all
        }
        Page page{ToPix(drawn, true, dpi), dpi};
        PixPtr before = Copy(page.pix.get());
        cleanup::Despeckle(page, CleanupSettings());
        const int w = drawn.width(), h = drawn.height();
        // Leaving out the right 150 columns and the bottom 200 rows keeps the dust and the dotted
        // line out of this comparison.
        EXPECT_EQ(DarkIn(page.pix.get(), 0, 0, w - 150, h - 200),
                  DarkIn(before.get(), 0, 0, w - 150, h - 200))
            << dpi;
        EXPECT_EQ(DarkIn(page.pix.get(), 150, h - 160, 500, 20), 34 * 9) << dpi;
        EXPECT_EQ(DarkIn(page.pix.get(), w - 110, h / 2 - 10, 20, 20), 0) << dpi;
    }
}

TEST(CleanupCrop, CropsToTheContentPlusTheMarginAndLeavesBlankPages) {
    QImage drawn = Blank(1240, 1754);
    QPainter(&drawn).fillRect(300, 400, 200, 100, Qt::black);
    Page page{ToPix(drawn, true, 150), 150};
    CleanupSettings s = Only(&CleanupSettings::cropOn);
    s.cropMargin = 5;
    const int margin = cleanup::MmToPixels(5, 150);
    EXPECT_TRUE(cleanup::AutoCrop(page, s));
    EXPECT_EQ(pixGetWidth(page.pix.get()), 200 + 2 * margin);
    EXPECT_EQ(pixGetHeight(page.pix.get()), 100 + 2 * margin);
    // The full block at this offset shows that the crop is in the right place, not merely of the
    // right size.
    EXPECT_EQ(DarkIn(page.pix.get(), margin, margin, 200, 100), 200 * 100);
    EXPECT_EQ(pixGetXRes(page.pix.get()), 150);

    Page blank{ToPix(Blank(400, 500), true, 150), 150};
    EXPECT_FALSE(cleanup::AutoCrop(blank, s));
    EXPECT_EQ(pixGetWidth(blank.pix.get()), 400);
}

TEST(CleanupBinarize, MakesUnevenGreyPagesBlackAndWhite) {
    QImage drawn = TextPage(150, 0, 25, 6);
    const int w = drawn.width(), h = drawn.height();
    for (int y = 0; y < h; ++y) { // paper from 150 on the left to 250 on the right, ink at 60
        uchar* line = drawn.scanLine(y);
        // The product 100 * x comes before the division, since x / w alone would be 0 in whole
        // numbers. Halfway across, the paper is 150 + 50 = 200.
        for (int x = 0; x < w; ++x)
            line[x] = line[x] < 128 ? 60 : uchar(150 + 100 * x / w);
    }
    Page page{ToPix(drawn, false, 150), 150};
    EXPECT_FALSE(cleanup::Binarize(page, CleanupSettings())); // off by default
    const long text = DarkIn(page.pix.get(), 0, 0, w, h);
    EXPECT_TRUE(cleanup::Binarize(page, Only(&CleanupSettings::binarizeOn)));
    ASSERT_EQ(pixGetDepth(page.pix.get()), 1);
    EXPECT_EQ(pixGetXRes(page.pix.get()), 150);
    EXPECT_NEAR(double(CountOn(page.pix.get())), double(text), 0.1 * text);
    // In these columns the paper is at its darkest, 150 to 158, and must still come out white.
    EXPECT_EQ(DarkIn(page.pix.get(), 0, 0, w / 12, h), 0); // the dark paper of the margin
}

TEST(CleanupOrientation, TurnsUpsideDownAndSidewaysPagesUpright) {
    PixPtr upright = ToPix(TextPage(300, 0, 40, 8), true, 300);
    // The two resolutions differ by one so that a turn that forgets to swap them shows up in the
    // check of the y resolution.
    pixSetResolution(upright.get(), 300, 301);
    for (int quads : {0, 1, 2, 3}) {
        Page page{PixPtr(pixRotateOrth(upright.get(), quads)), 300};
        if (quads % 2)
            pixSetResolution(page.pix.get(), 301, 300);
        const int turned = cleanup::CorrectOrientation(page, Only(&CleanupSettings::orientationOn));
        // The result counts the quarter turns still needed to complete four: a page turned once
        // needs 3 more. The remainder makes an upright page 0 instead of 4.
        EXPECT_EQ(turned, (4 - quads) % 4) << quads;
        l_int32 same = 0;
        pixEqual(page.pix.get(), upright.get(), &same);
        EXPECT_TRUE(same) << quads;
        EXPECT_EQ(pixGetYRes(page.pix.get()), 301) << quads;
    }
    Page blank{ToPix(TextPage(300, 0, 0), true, 300), 300};
    EXPECT_EQ(cleanup::CorrectOrientation(blank, Only(&CleanupSettings::orientationOn)), 0);
}

TEST(CleanupSize, ResizesByPercentAndPageAndResamplesToANewResolution) {
    struct Case {
        const char* what;
        CleanupSettings s;
        int width, height, res, depth;
    };
    CleanupSettings half = Only(&CleanupSettings::resizeOn);
    half.resizePercent = 50;
    CleanupSettings toA5 = Only(&CleanupSettings::resizeOn);
    toA5.resizeMode = CleanupSettings::ToPageSize;
    toA5.resizePageSize = CleanupSettings::A5;
    CleanupSettings to300 = Only(&CleanupSettings::resolutionOn);
    to300.resolutionDpi = 300;
    // A5 at 150 dpi is 874 x 1240, but the page keeps its proportions: 874 / 1240 of 1754 is 1236.
    // Going from 150 to 300 dpi doubles the pixels, while the two resizes leave the resolution
    // alone.
    const Case cases[] = {{"half", half, 620, 877, 150, 1},
                          {"A5", toA5, 874, 1236, 150, 1},
                          {"300 dpi", to300, 2480, 3508, 300, 1}};
    for (const Case& c : cases) {
        Page page{ToPix(TextPage(150, 0, 10), true, 150), 150};
        cleanup::ProcessPage(page, c.s);
        EXPECT_NEAR(pixGetWidth(page.pix.get()), c.width, 1) << c.what;
        EXPECT_NEAR(pixGetHeight(page.pix.get()), c.height, 1) << c.what;
        EXPECT_EQ(pixGetXRes(page.pix.get()), c.res) << c.what;
        EXPECT_EQ(pixGetYRes(page.pix.get()), c.res) << c.what;
        EXPECT_EQ(pixGetDepth(page.pix.get()), c.depth) << c.what;
        EXPECT_GT(CountOn(page.pix.get()), 0) << c.what;
    }
}
