#include "components/cleanup/CleanupOps.h"
#include "components/cleanup/SizeSelect.h"

#include <algorithm>
#include <allheaders.h>
#include <cmath>
#include <vector>

namespace cleanup {

namespace {
long CountOn(PIX* pix) {
    l_int32 n = 0;
    Check(pixCountPixels(pix, &n, nullptr), "count pixels");
    return n;
}

// Pixels with no neighbour left, right, above or below and exactly one on a
// diagonal: specks stuck to a stroke by a corner. Strokes of text two or more
// pixels wide never have them. Computed 32 pixels at a time, row by row, with
// nothing beyond the page.
PixPtr CornerPixels(PIX* ink) {
    Check(pixSetPadBits(ink, 0), "despeckle");
    PixPtr out = Take(pixCreateTemplate(ink), "despeckle");
    const int h = pixGetHeight(ink), wpl = pixGetWpl(ink);
    const std::vector<l_uint32> none(size_t(wpl), 0);
    const l_uint32* data = pixGetData(ink);
    l_uint32* outData = pixGetData(out.get());
    for (int y = 0; y < h; ++y) {
        const l_uint32* above = y > 0 ? data + (y - 1) * wpl : none.data();
        const l_uint32* row = data + y * wpl;
        const l_uint32* below = y + 1 < h ? data + (y + 1) * wpl : none.data();
        l_uint32* line = outData + y * wpl;
        for (int k = 0; k < wpl; ++k) {
            // The neighbour to the left of each pixel sits one bit higher.
            auto left = [k](const l_uint32* r) { return (r[k] >> 1) | (k > 0 ? r[k - 1] << 31 : 0u); };
            auto right = [k, wpl](const l_uint32* r) {
                return (r[k] << 1) | (k + 1 < wpl ? r[k + 1] >> 31 : 0u);
            };
            const l_uint32 any4 = above[k] | below[k] | left(row) | right(row);
            const l_uint32 d1 = left(above), d2 = right(above), d3 = left(below), d4 = right(below);
            const l_uint32 two = (d1 & d2) | (d1 & d3) | (d1 & d4) | (d2 & d3) | (d2 & d4) | (d3 & d4);
            line[k] = row[k] & ~any4 & (d1 | d2 | d3 | d4) & ~two;
        }
    }
    return out;
}

// Long thin runs in one direction, with the strokes of text that cross them kept.
PixPtr LinePixels(PIX* dark, int length, int thickness, bool horizontal) {
    const int lw = horizontal ? length : 1, lh = horizontal ? 1 : length;
    PixPtr runs = Take(pixOpenCompBrick(nullptr, dark, lw, lh), "remove lines");
    if (CountOn(runs.get()) == 0)
        return runs;
    // Solid areas are not lines.
    PixPtr thick = Take(horizontal ? pixOpenBrick(nullptr, runs.get(), 1, thickness + 1)
                                   : pixOpenBrick(nullptr, runs.get(), thickness + 1, 1),
                        "remove lines");
    pixSubtract(runs.get(), runs.get(), thick.get());
    PixPtr text = Take(pixSubtract(nullptr, dark, runs.get()), "remove lines");
    const int bridge = thickness + 3;
    PixPtr crossing = Take(horizontal ? pixCloseSafeBrick(nullptr, text.get(), 1, bridge)
                                      : pixCloseSafeBrick(nullptr, text.get(), bridge, 1),
                           "remove lines");
    // The line with its ragged edge, less where a stroke crosses it.
    PixPtr edge = Take(horizontal ? pixDilateBrick(nullptr, runs.get(), 1, 3)
                                  : pixDilateBrick(nullptr, runs.get(), 3, 1),
                       "remove lines");
    pixAnd(edge.get(), edge.get(), dark);
    pixSubtract(edge.get(), edge.get(), crossing.get());
    return edge;
}
} // namespace

long RemoveLines(Page& page, const CleanupSettings& s) {
    if (!s.linesOn || (!s.linesHorizontal && !s.linesVertical))
        return 0;
    PixPtr dark = InkMask(GreyOf(page));
    const int length = MmToPixels(s.lineMinLength, page.dpi);
    const int thickness = MmToPixels(s.lineMaxThickness, page.dpi);
    PixPtr erase = Take(pixCreateTemplate(dark.get()), "remove lines");
    if (s.linesHorizontal && pixGetWidth(dark.get()) > length) {
        PixPtr lines = LinePixels(dark.get(), length, thickness, true);
        pixOr(erase.get(), erase.get(), lines.get());
    }
    if (s.linesVertical && pixGetHeight(dark.get()) > length) {
        PixPtr lines = LinePixels(dark.get(), length, thickness, false);
        pixOr(erase.get(), erase.get(), lines.get());
    }
    const long removed = CountOn(erase.get());
    if (removed > 0)
        EraseMasked(page, erase.get());
    return removed;
}

long Despeckle(Page& page, const CleanupSettings& s) {
    if (!s.despeckleOn)
        return 0;
    // A page of a few pixels is all speck; there is nothing to tell it from.
    if (std::min(pixGetWidth(page.pix.get()), pixGetHeight(page.pix.get())) < 16)
        return 0;
    // On grey and colour pages faint strokes are taken in whole, so that a
    // light line is not broken into pieces that look like specks.
    PixPtr ink = InkMask(GreyOf(page), 0.25);
    const double scale = page.dpi / 300.0;
    const int size = std::max(1, int(std::lround(s.despeckleSize * scale)));
    PixPtr remove = SelectShapesBySize(ink.get(), size, size, SizeRelation::AtMost);
    if (CountOn(remove.get()) == 0)
        return 0;
    // Dots of i and j, full stops, colons and dotted lines stay: specks with
    // other ink a short way off. A dot alone on the paper is dust. From about
    // 225 dpi a single pixel is too small for any dot and always goes.
    const int minDot = std::max(1, int(std::lround(2 * scale)));
    PixPtr dots = minDot > 1 ? SelectShapesBySize(remove.get(), minDot, minDot, SizeRelation::AtLeast)
                             : Take(pixCopy(nullptr, remove.get()), "despeckle");
    if (CountOn(dots.get()) > 0) {
        const int reach = 4 * size;
        // Everything but the smallest specks, grown by the reach: a dot whose
        // grown shape is no larger than one grown speck has nothing near it.
        PixPtr tiny = Take(pixSubtract(nullptr, remove.get(), dots.get()), "despeckle");
        PixPtr shapes = Take(pixSubtract(nullptr, ink.get(), tiny.get()), "despeckle");
        PixPtr grown = Take(pixDilateCompBrickDwa(nullptr, shapes.get(), reach + 1, reach + 1), "despeckle");
        PixPtr alone = SelectShapesBySize(grown.get(), size + reach, size + reach, SizeRelation::AtMost);
        pixAnd(alone.get(), alone.get(), dots.get());
        remove = std::move(tiny);
        pixOr(remove.get(), remove.get(), alone.get());
    }
    if (minDot > 1) {
        PixPtr rest = Take(pixSubtract(nullptr, ink.get(), remove.get()), "despeckle");
        PixPtr corners = CornerPixels(rest.get());
        pixOr(remove.get(), remove.get(), corners.get());
    }
    // The dots of a halftone and the hatching of an engraving are no dust.
    if (PIX* pictures = Pictures(page))
        pixSubtract(remove.get(), remove.get(), pictures);
    const long removed = CountOn(remove.get());
    if (removed > 0)
        EraseMasked(page, remove.get());
    return removed;
}

} // namespace cleanup
