// Pages of the kinds that went wrong on real scans: pictures at the page edge
// and in dark bands, letters next to a dark edge, tinted paper, small text at a
// low or wrong resolution, and pages that are all picture.
#include "CleanupPages.h"
#include "components/cleanup/CleanupOps.h"

#include <QPainter>
#include <allheaders.h>
#include <cmath>
#include <gtest/gtest.h>
#include <random>

using namespace cleanuptest;
using cleanup::Page;

namespace {
// A photograph as a scanner sees it: a tone that varies across the area with
// dark shadows, as a halftone of dots (for bilevel pages) or as grey.
void DrawPhoto(QImage& page, const QRect& r, bool halftone, uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> noise(-12, 12);
    QPainter p(&page);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(r, Qt::white);
    const int cell = 4;
    for (int y = r.top(); y < r.bottom(); y += cell)
        for (int x = r.left(); x < r.right(); x += cell) {
            const double u = double(x - r.left()) / r.width(), v = double(y - r.top()) / r.height();
            // Tone from light to dark, with a dark shadow along the lower side.
            double tone = 0.25 + 0.5 * (0.5 + 0.5 * std::sin(6 * u + 4 * v)) + (v > 0.8 ? 0.4 : 0);
            tone = std::clamp(tone, 0.0, 1.0);
            if (halftone) {
                const int d = int(std::lround(std::sqrt(tone) * cell * 1.15));
                if (d > 0)
                    p.fillRect(x, y, std::min(d, cell), std::min(d, cell), Qt::black);
            } else {
                const int g = std::clamp(int(255 * (1 - tone)) + noise(rng), 0, 255);
                p.fillRect(x, y, cell, cell, QColor(g, g, g));
            }
        }
}

// The dark pixels inside a rectangle, as a share of those before.
double Kept(PIX* before, PIX* after, const QRect& r) {
    const long b = DarkIn(before, r.x(), r.y(), r.width(), r.height());
    return b == 0 ? 1.0 : double(DarkIn(after, r.x(), r.y(), r.width(), r.height())) / b;
}

// Letter-sized shapes inside a rectangle.
int Letters(PIX* pix, const QRect& r, int dpi) {
    BOX* box = boxCreate(r.x(), r.y(), r.width(), r.height());
    PixPtr part(pixClipRectangle(pix, box, nullptr));
    boxDestroy(&box);
    PixPtr ink(pixGetDepth(part.get()) == 1 ? pixClone(part.get()) : pixConvertTo1(part.get(), 128));
    BOXA* boxes = pixConnCompBB(ink.get(), 8);
    int n = 0;
    const double mm = dpi / 25.4;
    for (int i = 0; i < boxaGetCount(boxes); ++i) {
        l_int32 x, y, w, h;
        boxaGetBoxGeometry(boxes, i, &x, &y, &w, &h);
        n += h >= 0.8 * mm && h <= 8 * mm;
    }
    boxaDestroy(&boxes);
    return n;
}

struct PhotoCase {
    const char* what;
    bool bilevel;
    QRect photo; // in a 1240 x 1754 page at 150 dpi
    int band;    // width of a dark band along the bottom edge, 0 for none
};
} // namespace

TEST(CleanupPictures, PhotosAtTheEdgeOrInADarkBandAreKeptAndOnlyTheBandGoes) {
    const PhotoCase cases[] = {
        {"bilevel photo to the bottom edge", true, QRect(300, 1100, 700, 654), 0},
        {"grey photo to the bottom edge", false, QRect(300, 1100, 700, 654), 0},
        {"bilevel photo to the left edge", true, QRect(0, 500, 600, 500), 0},
        {"bilevel photo into a bottom band", true, QRect(300, 1000, 700, 654), 100},
        {"grey photo into a bottom band", false, QRect(300, 1000, 700, 654), 100},
    };
    for (const PhotoCase& c : cases) {
        QImage drawn = TextPage(150, 0, 12, 21);
        {
            QPainter p(&drawn);
            p.fillRect(0, 1100, drawn.width(), drawn.height() - 1100, Qt::white); // room for the photo
        }
        DrawPhoto(drawn, c.photo, c.bilevel, 3);
        if (c.band > 0)
            QPainter(&drawn).fillRect(0, drawn.height() - c.band, drawn.width(), c.band, QColor(20, 20, 20));
        Page page{ToPix(drawn, c.bilevel, 150), 150};
        PixPtr before = Copy(page.pix.get());
        cleanup::ProcessPage(page, CleanupSettings());
        const QRect above(c.photo.x(), c.photo.y(), c.photo.width(),
                          std::min(c.photo.height(), drawn.height() - c.band - c.photo.y()));
        EXPECT_GE(Kept(before.get(), page.pix.get(), above), 0.99) << c.what;
        if (c.band > 0) {
            const int h = drawn.height();
            // The band beside the photo goes; the text above stays.
            EXPECT_LT(DarkIn(page.pix.get(), 0, h - c.band, 250, c.band), 250 * c.band / 50) << c.what;
            EXPECT_LT(DarkIn(page.pix.get(), 1050, h - c.band, drawn.width() - 1050, c.band),
                      (drawn.width() - 1050) * c.band / 50)
                << c.what;
        }
        EXPECT_GE(Kept(before.get(), page.pix.get(), QRect(100, 100, 1040, 900)), 0.995) << c.what;
    }
}

TEST(CleanupPictures, APageThatIsAllPictureIsLeftAsItIs) {
    for (bool bilevel : {true, false}) {
        QImage drawn(1240, 1754, QImage::Format_Grayscale8);
        drawn.fill(255);
        DrawPhoto(drawn, QRect(0, 0, 1240, 1754), bilevel, 5);
        {
            // Hatching at 3 degrees, as in an engraving: lines, but no text lines.
            QPainter p(&drawn);
            p.setPen(QPen(Qt::black, 2));
            p.rotate(3);
            for (int y = 200; y < 600; y += 7)
                p.drawLine(200, y, 1000, y);
        }
        Page page{ToPix(drawn, bilevel, 150), 150};
        PixPtr before = Copy(page.pix.get());
        EXPECT_EQ(cleanup::Deskew(page, CleanupSettings()), 0) << bilevel;
        cleanup::ProcessPage(page, CleanupSettings());
        EXPECT_GE(Kept(before.get(), page.pix.get(), QRect(0, 0, 1240, 1754)), 0.99) << bilevel;
    }
}

TEST(CleanupBorder, LettersNextToADarkEdgeStayAfterATurn) {
    struct Case {
        double skew;
        int gap; // pixels between the dark edge and the first letters
        bool bilevel;
    } cases[] = {{2.0, 4, true}, {-1.5, 3, true}, {2.5, 4, false}, {-3.0, 6, false}};
    for (const Case& c : cases) {
        auto draw = [&](bool edge) {
            QImage img(1240, 1754, QImage::Format_Grayscale8);
            img.fill(255);
            QPainter p(&img);
            QFont font;
            font.setPixelSize(22);
            p.setFont(font);
            p.translate(620, 877);
            p.rotate(c.skew);
            p.translate(-620, -877);
            if (edge)
                p.fillRect(-200, -200, 260, 2200, Qt::black);
            for (int i = 0; i < 30; ++i)
                p.drawText(60 + c.gap, 300 + 36 * i, "was dislike whom often Haply mostly wardens queue");
            return img;
        };
        Page page{ToPix(draw(true), c.bilevel, 150), 150};
        Page plain{ToPix(draw(false), c.bilevel, 150), 150};
        cleanup::ProcessPage(page, CleanupSettings());
        cleanup::ProcessPage(plain, CleanupSettings());
        const QRect text(0, 150, 1240, 1400);
        const int want = Letters(plain.pix.get(), text, 150);
        ASSERT_GT(want, 500) << c.skew;
        EXPECT_GE(Letters(page.pix.get(), text, 150), want) << c.skew << " gap " << c.gap << " " << c.bilevel;
        // The dark edge itself went.
        EXPECT_LT(DarkIn(page.pix.get(), 0, 400, 40, 1000), 400) << c.skew;
    }
}

TEST(CleanupPaper, TintedPaperKeepsItsColourWhereSpecksAndBordersGo) {
    struct Case {
        const char* what;
        QColor paper;
    } cases[] = {{"grey paper", QColor(200, 200, 200)},
                 {"yellowed paper", QColor(232, 216, 170)},
                 {"pink paper", QColor(240, 200, 205)}};
    for (const Case& c : cases) {
        QImage drawn(1240, 1754, QImage::Format_RGB32);
        drawn.fill(c.paper);
        {
            QPainter p(&drawn);
            const QImage text = TextPage(150, 0, 20, 7);
            p.setCompositionMode(QPainter::CompositionMode_Multiply);
            p.drawImage(0, 0, text);
            p.setCompositionMode(QPainter::CompositionMode_SourceOver);
            for (int i = 0; i < 20; ++i) // specks on the margin
                p.fillRect(40 + 50 * i, 1700, 2, 2, Qt::black);
            p.fillRect(0, 0, 30, 1754, QColor(15, 15, 15)); // a dark edge
        }
        const bool grey = c.paper.red() == c.paper.green() && c.paper.green() == c.paper.blue();
        PixPtr pix(pixCreate(1240, 1754, 32));
        for (int y = 0; y < 1754; ++y)
            for (int x = 0; x < 1240; ++x) {
                const QRgb v = drawn.pixel(x, y);
                l_uint32 px;
                composeRGBPixel(qRed(v), qGreen(v), qBlue(v), &px);
                pixSetPixel(pix.get(), x, y, px);
            }
        if (grey)
            pix.reset(pixConvertRGBToLuminance(pix.get()));
        pixSetResolution(pix.get(), 150, 150);
        Page page{std::move(pix), 150};
        cleanup::ProcessPage(page, CleanupSettings());
        // Where the specks and the edge were, the paper's colour; nowhere white.
        for (QPoint at : {QPoint(41, 1701), QPoint(541, 1701), QPoint(10, 800), QPoint(25, 100)}) {
            l_uint32 v = 0;
            pixGetPixel(page.pix.get(), at.x(), at.y(), &v);
            l_int32 r = v, g = v, b = v;
            if (!grey)
                extractRGBValues(v, &r, &g, &b);
            EXPECT_NEAR(r, c.paper.red(), 12) << c.what << " at " << at.x() << "," << at.y();
            EXPECT_NEAR(g, c.paper.green(), 12) << c.what;
            EXPECT_NEAR(b, c.paper.blue(), 12) << c.what;
        }
        // The grey the operations looked at was painted along with the page:
        // it is the grey of the page as it now is.
        Page fresh{PixPtr(pixCopy(nullptr, page.pix.get())), 150};
        PixPtr diff(pixAbsDifference(cleanup::GreyOf(page), cleanup::GreyOf(fresh)));
        ASSERT_TRUE(diff) << c.what;
        l_int32 most = 0;
        pixGetExtremeValue(diff.get(), 1, L_SELECT_MAX, nullptr, nullptr, nullptr, &most);
        EXPECT_LE(most, 1) << c.what;
    }
}

TEST(CleanupDeskew, HeavyRulesAtAnotherAngleDoNotPullTheTextLines) {
    // A newspaper's masthead and column rules, drawn straight across a page
    // whose text lines run at an angle: the lines decide.
    for (const double skew : {1.0, -0.8}) {
        QImage page = TextPage(150, skew, 40, 5);
        {
            QPainter p(&page);
            for (int y : {30, 38, page.height() - 40})
                p.fillRect(20, y, page.width() - 40, 5, Qt::black);
        }
        Page turned{ToPix(page, true, 150), 150};
        EXPECT_NEAR(cleanup::Deskew(turned, CleanupSettings()), -skew, 0.12) << skew;
    }
}

TEST(CleanupDeskew, HeadlinesSetAtAnAngleOfTheirOwnDoNotPullTheBodyText) {
    // Large headlines pasted up half a degree off the body text below them,
    // with more ink than it: the body text's lines decide.
    for (const double skew : {1.0, -0.8}) {
        QImage page = TextPage(150, skew, 40, 5);
        {
            QPainter p(&page);
            p.fillRect(0, 0, page.width(), page.height() / 2, Qt::white);
            QFont big("DejaVu Serif");
            big.setPixelSize(44);
            big.setBold(true);
            p.setFont(big);
            p.setPen(Qt::black);
            p.translate(page.width() / 2.0, page.height() / 4.0);
            p.rotate(skew - 0.5);
            for (int line = 0; line < 9; ++line)
                p.drawText(-page.width() / 2 + 60, -page.height() / 4 + 100 + line * 70,
                           "Harvest Worst On Record In Farming Year");
        }
        Page turned{ToPix(page, true, 150), 150};
        EXPECT_NEAR(cleanup::Deskew(turned, CleanupSettings()), -skew, 0.1) << skew;
    }
}

TEST(CleanupDeskew, SmallTextAtALowOrWronglyTaggedResolutionIsStraightened) {
    struct Case {
        int dpi; // the resolution it is drawn at
        int tag; // the resolution the file says
        double skew;
    } cases[] = {{100, 72, 3.0}, {100, 0, -3.0}, {75, 75, 3.0}, {150, 96, -2.0}};
    for (const Case& c : cases) {
        PixPtr pix = ToPix(TextPage(c.dpi, c.skew, 40, 9), true, c.dpi);
        pixSetResolution(pix.get(), c.tag, c.tag);
        Page page{std::move(pix), 0};
        page.dpi = cleanup::EffectiveDpi(page.pix.get());
        EXPECT_NEAR(page.dpi, c.dpi, c.dpi * 0.35) << c.dpi << " tagged " << c.tag;
        EXPECT_NEAR(cleanup::Deskew(page, CleanupSettings()), -c.skew, 0.15) << c.dpi << " tagged " << c.tag;
    }
}

TEST(CleanupDeskew, TheFeetOfTheLettersLineUpOnTextAndNowhereOnAPicture) {
    struct Case {
        const char* what;
        double skew;
        bool picture;
    } cases[] = {{"text turned left", -3.4, false},
                 {"text turned right", 1.7, false},
                 {"text nearly straight", 0.3, false},
                 {"a photograph", 2.0, true}};
    for (const Case& c : cases) {
        QImage drawn = TextPage(150, c.skew, 30, 11);
        if (c.picture) {
            drawn.fill(255);
            DrawPhoto(drawn, QRect(0, 0, drawn.width(), drawn.height()), true, 9);
        }
        PixPtr ink = cleanup::InkMask(ToPix(drawn, true, 150).get());
        const cleanup::BaselineSkew whole = cleanup::SkewFromBaselines(ink.get(), 8);
        const cleanup::BaselineSkew halves = cleanup::SkewFromBaselines(ink.get(), 8, true);
        if (c.picture) {
            // Dots of a halftone stand anywhere: no angle is much better than another.
            EXPECT_LT(whole.sharpness, 1.2) << c.what;
            continue;
        }
        EXPECT_GT(whole.sharpness, 1.5) << c.what;
        EXPECT_NEAR(whole.angle, -c.skew, 0.1) << c.what;
        EXPECT_NEAR(halves.angle, -c.skew, 0.1) << c.what;
    }
}

TEST(CleanupDeskew, ColumnsSetAtDifferentAnglesGiveAnAngleBetweenThem) {
    // Each half of the page from a text page turned its own way, with the
    // columns' lines at different heights: a projection across the whole
    // page must not line up one column's lines with the next one's.
    const double left = 0.3, right = 1.1;
    QImage page = TextPage(150, left, 30, 11);
    const QImage other = TextPage(150, right, 30, 11);
    {
        QPainter p(&page);
        const int half = page.width() / 2;
        p.drawImage(QPoint(half, 0), other, QRect(half, 9, other.width() - half, other.height() - 9));
        p.fillRect(half - 12, 0, 24, page.height(), Qt::white);
    }
    PixPtr ink = cleanup::InkMask(ToPix(page, true, 150).get());
    for (const bool halves : {false, true}) {
        const cleanup::BaselineSkew found = cleanup::SkewFromBaselines(ink.get(), 8, halves);
        ASSERT_TRUE(found.ok) << halves;
        EXPECT_LE(found.angle, -left + 0.1) << halves;
        EXPECT_GE(found.angle, -right - 0.1) << halves;
    }
}

TEST(CleanupDeskew, APagePastedUpFromPiecesAtNearbyAnglesIsStraightenedByTheirMiddle) {
    // Bands of lines each set a little off the page's angle, as on a page
    // pasted up from pieces or a curled one: the answer is the middle of
    // their angles at every turn, not whichever band happens to line up best.
    const double offsets[] = {-0.24, 0.16, -0.08, 0.24, -0.16, 0.08};
    for (const double turn : {-2.9, 0.7, 2.2}) {
        QImage page = TextPage(150, turn, 36, 11);
        const int band = page.height() / int(std::size(offsets));
        {
            QPainter p(&page);
            for (size_t k = 0; k < std::size(offsets); ++k) {
                const QImage piece = TextPage(150, turn + offsets[k], 36, 11);
                const QRect r(0, int(k) * band, page.width(), band);
                p.drawImage(r.topLeft(), piece, r);
            }
        }
        PixPtr ink = cleanup::InkMask(ToPix(page, true, 150).get());
        const cleanup::BaselineSkew found = cleanup::SkewFromBaselines(ink.get(), 8);
        ASSERT_TRUE(found.ok) << turn;
        EXPECT_NEAR(found.angle, -turn, 0.1) << turn;
    }
}
