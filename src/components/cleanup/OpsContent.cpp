#include "components/cleanup/CleanupOps.h"
#include "components/cleanup/GreyRanks.h"
#include "components/cleanup/LocalRange.h"
#include "components/cleanup/SizeSelect.h"

#include <algorithm>
#include <allheaders.h>
#include <cmath>
#include <vector>

namespace cleanup {

namespace {
// A reduced grey copy at about 50 to 75 dpi: bilevel pages scaled to grey,
// so that a halftone shows as the mid-tone it stands for.
PixPtr ReducedGrey(PIX* pix, int factor) {
    if (pixGetDepth(pix) == 1)
        return Take(factor == 1 ? pixConvert1To8(nullptr, pix, 255, 0)
                                : pixScaleToGray(pix, 1.0f / float(factor)),
                    "examine the page");
    PixPtr small = factor == 1 ? Take(pixClone(pix), "examine the page")
                               : Take(pixScaleAreaMap(pix, 1.0f / float(factor), 1.0f / float(factor)),
                                      "examine the page");
    return Take(pixConvertTo8(small.get(), 0), "examine the page");
}

int ReductionFor(int dpi) {
    return dpi >= 450 ? 8 : dpi >= 250 ? 4 : dpi >= 130 ? 2 : 1;
}

// At least one reduced pixel for a length in inches.
int Cells(double inches, int dpi, int factor) {
    return std::max(1, int(std::lround(inches * dpi / factor)));
}

// The picture mask at 1/`factor` of the page's size; null when there are no pictures.
PixPtr ReducedPictures(PIX* pix, int dpi, int factor);

PixPtr Expanded(PIX* reduced, PIX* pix, int factor) {
    PixPtr mask = Take(pixCreate(pixGetWidth(pix), pixGetHeight(pix), 1), "find the pictures");
    if (reduced) {
        PixPtr big = Take(pixExpandReplicate(reduced, factor), "find the pictures");
        pixRasterop(mask.get(), 0, 0, pixGetWidth(pix), pixGetHeight(pix), PIX_SRC, big.get(), 0, 0);
    }
    return mask;
}
} // namespace

PIX* Pictures(Page& page) {
    if (!page.picturesKnown) {
        // Most pages have none: then no full-size mask is made at all.
        const int factor = ReductionFor(page.dpi);
        PixPtr reduced = ReducedPictures(GreyOf(page), page.dpi, factor);
        page.pictures = reduced ? Expanded(reduced.get(), page.pix.get(), factor) : PixPtr();
        page.picturesKnown = true;
    }
    return page.pictures.get();
}

void ForgetPictures(Page& page) {
    page.pictures.reset();
    page.picturesKnown = false;
}

PixPtr PictureMask(PIX* pix, int dpi) {
    const int factor = ReductionFor(dpi);
    PixPtr reduced = ReducedPictures(pix, dpi, factor);
    return Expanded(reduced.get(), pix, factor);
}

namespace {
PixPtr ReducedPictures(PIX* pix, int dpi, int factor) {
    const int w = pixGetWidth(pix), h = pixGetHeight(pix);
    if (std::min(w, h) < 16 * factor)
        return PixPtr();
    PixPtr grey = ReducedGrey(pix, factor);
    // Bilevel pages are black on white by nature; a grey page's paper is
    // among its lightest pixels also when pictures cover most of it.
    l_uint32 paper = 255, ink = 0;
    if (pixGetDepth(pix) != 1) {
        const auto ranks = GreyRanks<2>(grey.get(), 1, {0.97f, 0.005f});
        paper = ranks[0];
        ink = ranks[1];
    }
    const double span = double(paper) - double(ink);
    if (span < 40)
        return PixPtr(); // no contrast: nothing to protect
    // Pictures are where the tone lies between paper and ink and varies (a
    // halftone, a photograph, an engraving), or varies strongly (line work).
    // A flat dark area (a scanner border, a table around a book) is neither.
    // The page's own edge is no change of tone: the edge pixels are repeated.
    PixPtr range = LocalRange3x3(grey.get());
    PixPtr varied =
        Take(pixThresholdToBinary(range.get(), int(std::lround(0.05 * span)) + 1), "find the pictures");
    pixInvert(varied.get(), varied.get()); // range above 5% of the contrast
    PixPtr strong =
        Take(pixThresholdToBinary(range.get(), int(std::lround(0.25 * span)) + 1), "find the pictures");
    pixInvert(strong.get(), strong.get());
    PixPtr mid =
        Take(pixGenerateMaskByBand(grey.get(), int(ink + 0.2 * span), int(paper - 0.12 * span), 1, 0),
             "find the pictures");
    pixAnd(mid.get(), mid.get(), varied.get());
    pixOr(mid.get(), mid.get(), strong.get());
    // Joined along the lines but hardly across them, so that text stays in
    // lines, which are too low to pass the opening below; a picture becomes one area.
    const int along = Cells(0.1, dpi, factor), across = Cells(0.03, dpi, factor);
    PixPtr closed = Take(pixCloseSafeBrick(nullptr, mid.get(), along, across), "find the pictures");
    pixCloseSafeBrick(closed.get(), closed.get(), across, across);
    // Light areas inside a picture belong to it; the page inside a frame of
    // border edges does not.
    PixPtr holes = Take(pixHolesByFilling(closed.get(), 4), "find the pictures");
    pixSubtract(holes.get(), holes.get(), closed.get());
    PixPtr filled =
        Take(pixSelectBySize(holes.get(), pixGetWidth(grey.get()) / 2, pixGetHeight(grey.get()) / 2, 4,
                             L_SELECT_IF_BOTH, L_SELECT_IF_LT, nullptr),
             "find the pictures");
    pixOr(filled.get(), filled.get(), closed.get());
    const int body = Cells(0.2, dpi, factor);
    // Areas a brick of a fifth of an inch fits in; thin rims along the edge of
    // a dark band stay out even where they meet a picture. Then a margin, for
    // the picture's own edge and dark parts that the tone test left out.
    PixPtr core = Take(pixOpenBrick(nullptr, filled.get(), body, body), "find the pictures");
    const int margin = 2 * Cells(0.05, dpi, factor) + 1;
    l_int32 none = 0;
    Check(pixZero(core.get(), &none), "find the pictures");
    if (none)
        return PixPtr();
    return Take(pixDilateBrick(nullptr, core.get(), margin, margin), "find the pictures");
}
} // namespace

int ResolutionFromText(PIX* pix) {
    PixPtr ink = InkMask(pix);
    // Large pages are measured at half size: letters are still several
    // pixels tall there, and finding them takes a quarter of the time.
    const int scale = std::min(pixGetWidth(pix), pixGetHeight(pix)) > 2000 ? 2 : 1;
    if (scale == 2)
        ink = Take(pixReduceRankBinary2(ink.get(), 1, nullptr), "measure the text");
    BoxaPtr boxes = ShapeBoxes(ink.get());
    std::vector<int> heights;
    for (int i = 0; i < boxaGetCount(boxes.get()); ++i) {
        l_int32 x, y, bw, bh;
        boxaGetBoxGeometry(boxes.get(), i, &x, &y, &bw, &bh);
        if (bh * scale >= 4 && bh * scale <= 250 && bw <= 3 * bh && bw * scale >= 2)
            heights.push_back(bh * scale);
    }
    if (heights.size() < 100)
        return 0; // too little text to tell
    std::nth_element(heights.begin(), heights.begin() + long(heights.size() / 2), heights.end());
    // The middle letter of body text, between the x-height and the height of
    // capitals, is about 2 mm tall.
    const double dpi = heights[heights.size() / 2] / 2.0 * 25.4;
    return std::clamp(int(std::lround(dpi / 10.0)) * 10, 50, 1200);
}

} // namespace cleanup
