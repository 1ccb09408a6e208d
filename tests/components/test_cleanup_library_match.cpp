// Steps the engine computes itself for speed, set against the image library
// functions they stand in for: the pixels must be the library's, exactly.
#include "CleanupPages.h"
#include "components/cleanup/AreaRotation.h"
#include "components/cleanup/GreyRanks.h"
#include "components/cleanup/LocalRange.h"
#include "components/cleanup/PaperTiles.h"
#include "components/cleanup/SizeSelect.h"

#include <allheaders.h>
#include <gtest/gtest.h>
#include <random>

using cleanup::PixPtr;
using namespace cleanuptest;

namespace {
// A text page at 150 dpi in grey, or tinted in colour, with specks and
// smooth shading so that no two neighbours are alike; odd sizes test the
// row ends.
PixPtr Sample(int depth, int w, int h) {
    // Scaling ignores the aspect ratio, so the page is exactly w by h whatever the shape of the
    // original.
    PixPtr grey = ToPix(TextPage(150, 1.0, 12, 3).scaled(w, h), false, 150);
    // The fixed seed gives the same noise on every run, so a difference that is found can be found
    // again.
    std::mt19937 random(7);
    PixPtr out(depth == 32 ? pixConvertTo32(grey.get()) : pixCopy(nullptr, grey.get()));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            l_uint32 v = 0;
            pixGetPixel(grey.get(), x, y, &v);
            // Takes off 0 to 22 by position and 0 to 8 at random, so white paper at 255 ends
            // between 225 and 255. Dark pixels can fall below 0 and are clamped on the next line.
            const int shade = int(v) - (x + y) % 23 - int(random() % 9);
            const int g = std::max(0, shade);
            // Shifts red up by 20 and blue down by 30, so the channels differ and a mix-up between
            // them shows: a level of 100 becomes 120, 100, 70. Both ends are clamped to stay
            // within a byte.
            if (depth == 32)
                pixSetPixel(out.get(), x, y,
                            l_uint32(std::min(255, g + 20)) << L_RED_SHIFT | l_uint32(g) << L_GREEN_SHIFT |
                                l_uint32(std::max(0, g - 30)) << L_BLUE_SHIFT);
            else
                pixSetPixel(out.get(), x, y, l_uint32(g));
        }
    // Marks the page as plain RGB, with no alpha in the fourth byte.
    if (depth == 32)
        pixSetSpp(out.get(), 3);
    return out;
}

// Every word of every row up to the width, so that no difference hides in
// what a comparison of colours would leave out.
bool SameWords(PIX* a, PIX* b) {
    // Must come first, because the loop reads b within the bounds of a.
    if (pixGetWidth(a) != pixGetWidth(b) || pixGetHeight(a) != pixGetHeight(b) ||
        pixGetDepth(a) != pixGetDepth(b))
        return false;
    const int d = pixGetDepth(a), w = pixGetWidth(a);
    for (int y = 0; y < pixGetHeight(a); ++y)
        for (int x = 0; x < w; ++x) {
            l_uint32 va = 0, vb = 0;
            pixGetPixel(a, x, y, &va);
            pixGetPixel(b, x, y, &vb);
            // At 32 bits the colours fill the upper three bytes. The lowest is masked off, so a
            // difference there alone does not count.
            if (d == 32 ? (va & 0xffffff00) != (vb & 0xffffff00) : va != vb) {
                ADD_FAILURE() << "first difference at " << x << "," << y << ": " << va << " against " << vb;
                // Stops at the first difference; otherwise one wrong step could report a failure
                // for every pixel.
                return false;
            }
        }
    return true;
}
} // namespace

TEST(CleanupLibraryMatch, TurnsGreyAndColourPagesToTheLibrarysPixels) {
    // Widths that are and are not multiples of four put the end of a grey row at different places
    // in its last 32-bit word. 0.03 degrees is about 0.0005 radians.
    const struct {
        int depth, w, h;
        double degrees;
    } cases[] = {
        {8, 301, 427, 2.2},   {8, 300, 428, -4.6}, {32, 301, 427, 0.7},
        {32, 299, 430, -3.3}, {8, 301, 427, 0.03}, // below the least turn: left as it is
        {32, 64, 64, 7.9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.depth << " bpp, " << c.degrees << " degrees");
        PixPtr page = Sample(c.depth, c.w, c.h);
        // Rounded to float once and given to both, so that the angle itself cannot cause a
        // difference.
        const float radians = float(c.degrees * M_PI / 180.0);
        PixPtr ours = cleanup::RotateAreaMapped(page.get(), radians);
        // White is brought in at the corners that the turn uncovers, and ours has to fill them the
        // same way.
        PixPtr library(pixRotateAM(page.get(), radians, L_BRING_IN_WHITE));
        ASSERT_TRUE(ours && library);
        EXPECT_TRUE(SameWords(ours.get(), library.get()));
    }
}

TEST(CleanupLibraryMatch, MeasuresThePaperAsTheLibrarysBackgroundMaps) {
    // None of the tile sizes divides 331 x 463 evenly, so partial tiles arise at the right and
    // bottom: 331 is 11 tiles of 30 and one pixel more.
    const struct {
        int depth, tile;
        bool erase;
    } cases[] = {{8, 30, false}, {8, 30, true}, {32, 30, true}, {32, 17, false}, {32, 8, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.depth << " bpp, tiles of " << c.tile << (c.erase ? ", erasing" : ""));
        PixPtr page = Sample(c.depth, 331, 463);
        // Colour pages are measured through their luminance. For a grey page the clone is a second
        // reference to the same image, so each PixPtr can release its own.
        PixPtr grey(c.depth == 32 ? pixConvertRGBToLuminance(page.get()) : pixClone(page.get()));
        // Stays null when nothing is erased, and is passed on as null to both sides.
        PixPtr erase;
        if (c.erase) {
            // A band along one edge and a block inside, as border removal and despeckle erase.
            erase.reset(pixCreate(331, 463, 1));
            // With tiles of 30 the band of 40 covers the first column of tiles completely and a
            // third of the second, so both tiles without any paper and tiles with less of it
            // occur.
            pixRasterop(erase.get(), 0, 0, 40, 463, PIX_SET, nullptr, 0, 0);
            pixRasterop(erase.get(), 150, 200, 61, 45, PIX_SET, nullptr, 0, 0);
        }
        // A tile needs a quarter of its pixels as paper to be measured: 225 for tiles of 30, 72
        // for 17 and 16 for 8, rounded down.
        const int thresh = 170, mincount = c.tile * c.tile / 4;
        cleanup::PaperTileMaps ours =
            cleanup::MakePaperTiles(page.get(), grey.get(), erase.get(), c.tile, thresh, mincount);
        // Null from the start, because the grey call fills in g only and r and b are still handed
        // to owners below.
        PIX *r = nullptr, *g = nullptr, *b = nullptr;
        if (c.depth == 32)
            ASSERT_EQ(pixGetBackgroundRGBMap(page.get(), erase.get(), grey.get(), c.tile, c.tile, thresh,
                                             mincount, &r, &g, &b),
                      0);
        else
            ASSERT_EQ(pixGetBackgroundGrayMap(page.get(), erase.get(), c.tile, c.tile, thresh, mincount, &g),
                      0);
        // The caller owns the maps that the library returns; from here they are released with the
        // scope.
        PixPtr lr(r), lg(g), lb(b);
        ASSERT_TRUE(ours.g);
        EXPECT_TRUE(SameWords(ours.g.get(), lg.get()));
        // A grey page has its single map in g, and r is present only for colour.
        ASSERT_EQ(bool(ours.r), c.depth == 32);
        if (c.depth == 32) {
            EXPECT_TRUE(SameWords(ours.r.get(), lr.get()));
            EXPECT_TRUE(SameWords(ours.b.get(), lb.get()));
        }
    }
}

TEST(CleanupLibraryMatch, GivesNoPaperMapWhereThereIsNoPaperToMeasure) {
    PixPtr page = Sample(32, 120, 90);
    PixPtr grey(pixConvertRGBToLuminance(page.get()));
    // A mask with every pixel set erases the whole page, so no tile can reach the minimum count of
    // 225, a quarter of 30 x 30.
    PixPtr all(pixCreate(120, 90, 1));
    pixSetAll(all.get());
    EXPECT_FALSE(cleanup::MakePaperTiles(page.get(), grey.get(), all.get(), 30, 170, 225).g);
    // Everything darker than the threshold: no tile has paper.
    EXPECT_FALSE(cleanup::MakePaperTiles(page.get(), grey.get(), nullptr, 30, 256, 225).g);
}

TEST(CleanupLibraryMatch, FindsTheLibrarysGreyLevelsAtEachRank) {
    // The factor samples every so many pixels in both directions. The sizes take in a wide, low
    // page and one of only 15 pixels, where a rank falls on very few samples.
    const struct { int w, h, factor; } cases[] = {{331, 463, 1}, {331, 463, 3}, {1001, 17, 4}, {5, 3, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.w << " x " << c.h << ", every " << c.factor << "th pixel");
        PixPtr page = Sample(8, c.w, c.h);
        // Ranks run from the darkest pixel at 0 to the lightest at 1, and both ends are included
        // as the likeliest places to be off by one.
        for (const float rank : {0.0f, 0.005f, 0.5f, 0.9f, 0.97f, 1.0f}) {
            l_uint32 library = 0;
            ASSERT_EQ(pixGetRankValue(page.get(), c.factor, rank, &library), 0);
            // Asks for the same rank twice and checks the second answer, so a search that goes on
            // from the first result must not step past the level when the ranks are equal.
            EXPECT_EQ(cleanup::GreyRanks<2>(page.get(), c.factor, {rank, rank})[1], library)
                << "rank " << rank;
        }
    }
}

TEST(CleanupLibraryMatch, SelectsTheLibrarysShapesBySize) {
    // Text with specks at 300 dpi, and random noise dense enough that shapes
    // run into each other across rows, words and the page edge.
    PixPtr text = ToPix(TextPage(300, 0.4, 20, 5), true, 300);
    std::mt19937 random(11);
    // Both selections read the same page, so the specks only have to be there; their exact places
    // do not affect the comparison.
    for (int k = 0; k < 400; ++k) // specks of one to four pixels, some touching letters
        pixRasterop(text.get(), int(random() % 2470), int(random() % 3500), 1 + int(random() % 2),
                    1 + int(random() % 2), PIX_SET, nullptr, 0, 0);
    // A width of 97 is three 32-bit words and one bit, so the last word of each row holds a single
    // pixel.
    PixPtr noise(pixCreate(97, 61, 1));
    for (int y = 0; y < 61; ++y)
        for (int x = 0; x < 97; ++x)
            if (random() % 100 < 45)
                pixSetPixel(noise.get(), x, y, 1);
    // One shape that fills two whole words in each row and touches all four edges.
    PixPtr full(pixCreate(64, 5, 1));
    pixSetAll(full.get());
    const struct {
        // Borrowed from text, noise and full above, which must outlive the loop.
        PIX* page;
        int width, height;
        cleanup::SizeRelation relation;
        int libraryRelation;
        // Without this, two empty results would agree and the case would prove nothing. The last
        // two rows mark the limit: a shape 64 wide is chosen at 64 and not at 63.
        bool some; // whether any shape is chosen
    } cases[] = {
        {text.get(), 3, 3, cleanup::SizeRelation::AtMost, L_SELECT_IF_LTE, true},
        {text.get(), 15, 15, cleanup::SizeRelation::AtMost, L_SELECT_IF_LTE, true},
        {text.get(), 2, 2, cleanup::SizeRelation::AtLeast, L_SELECT_IF_GTE, true},
        {noise.get(), 4, 3, cleanup::SizeRelation::AtMost, L_SELECT_IF_LTE, true},
        {noise.get(), 5, 5, cleanup::SizeRelation::AtLeast, L_SELECT_IF_GTE, true},
        {full.get(), 64, 5, cleanup::SizeRelation::AtMost, L_SELECT_IF_LTE, true},
        {full.get(), 63, 5, cleanup::SizeRelation::AtMost, L_SELECT_IF_LTE, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << pixGetWidth(c.page) << " wide, " << c.width << " x " << c.height);
        PixPtr ours = cleanup::SelectShapesBySize(c.page, c.width, c.height, c.relation);
        // Joins pixels that touch at corners (8) and requires width and height both to meet the
        // limit.
        PixPtr library(
            pixSelectBySize(c.page, c.width, c.height, 8, L_SELECT_IF_BOTH, c.libraryRelation, nullptr));
        l_int32 same = 0;
        ASSERT_EQ(pixEqual(ours.get(), library.get(), &same), 0);
        EXPECT_TRUE(same);
        EXPECT_EQ(CountOn(ours.get()) > 0, c.some);
        // The boxes of all shapes, in the library's order.
        cleanup::BoxaPtr ourBoxes = cleanup::ShapeBoxes(c.page);
        cleanup::BoxaPtr libraryBoxes(pixConnCompBB(c.page, 8));
        // Checked before the loop, which uses one index for both lists.
        ASSERT_EQ(boxaGetCount(ourBoxes.get()), boxaGetCount(libraryBoxes.get()));
        for (int i = 0; i < boxaGetCount(ourBoxes.get()); ++i) {
            l_int32 x1, y1, w1, h1, x2, y2, w2, h2;
            boxaGetBoxGeometry(ourBoxes.get(), i, &x1, &y1, &w1, &h1);
            boxaGetBoxGeometry(libraryBoxes.get(), i, &x2, &y2, &w2, &h2);
            ASSERT_TRUE(x1 == x2 && y1 == y2 && w1 == w2 && h1 == h2) << "box " << i;
        }
    }
}

TEST(CleanupLibraryMatch, MeasuresTheLocalRangeAsTheLibrarysGreyMorphology) {
    // Apart from the first, each size is smaller than the 3 x 3 window in at least one direction.
    for (const auto& [w, h] : {std::pair{331, 463}, std::pair{1, 7}, std::pair{6, 1}, std::pair{2, 2}}) {
        SCOPED_TRACE(::testing::Message() << w << " x " << h);
        // The sample is made at least 2 x 2 and then cut down to the wanted size.
        PixPtr page = Sample(8, std::max(w, 2), std::max(h, 2));
        BOX* box = boxCreate(0, 0, w, h);
        PixPtr grey(pixClipRectangle(page.get(), box, nullptr));
        boxDestroy(&box);
        // This border wraps round: the left one is copied from the right side of the image and the
        // top one from the bottom. LocalRange3x3 has to treat the edges in the same way; for an
        // image one pixel wide, both side neighbours are the pixel itself.
        PixPtr padded(pixAddRepeatedBorder(grey.get(), 1, 1, 1, 1));
        // The lightest and the darkest level in each 3 x 3 window; their difference, never
        // negative, is the local range.
        PixPtr maxi(pixDilateGray3(padded.get(), 3, 3)), mini(pixErodeGray3(padded.get(), 3, 3));
        PixPtr wide(pixSubtractGray(nullptr, maxi.get(), mini.get()));
        // Removes the added pixel on each side, so the result has the size of grey again.
        PixPtr library(pixRemoveBorder(wide.get(), 1));
        PixPtr ours = cleanup::LocalRange3x3(grey.get());
        EXPECT_TRUE(SameWords(ours.get(), library.get()));
    }
}
