#include "components/cleanup/CleanupOps.h"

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

// Depth of the dark run that starts at the page edge, for each line along one
// edge of the reduced page. `at(i, d)` reads the pixel d steps in from the edge
// on line i.
template <typename At> std::vector<int> EdgeDepths(int lines, int depthLimit, At at) {
    std::vector<int> depth(size_t(lines), 0);
    for (int i = 0; i < lines; ++i) {
        // The first pixel or two may be lighter where the scanner lid ends.
        int d = at(i, 0) ? 0 : (depthLimit > 1 && at(i, 1) ? 1 : -1);
        if (d < 0)
            continue;
        while (d < depthLimit && at(i, d))
            ++d;
        depth[size_t(i)] = d;
    }
    return depth;
}

// A one-dimensional opening: a border keeps its depth only where it runs along
// the edge for at least `window` lines, so text lines and rules that reach the
// edge are not taken for a border.
std::vector<int> OpenProfile(const std::vector<int>& depth, int window) {
    const int n = int(depth.size());
    std::vector<int> eroded(depth.size()), opened(depth.size(), 0);
    const int half = window / 2;
    for (int i = 0; i < n; ++i) {
        int m = depth[size_t(i)];
        for (int k = std::max(0, i - half); k <= std::min(n - 1, i + half); ++k)
            m = std::min(m, depth[size_t(k)]);
        eroded[size_t(i)] = m; // windows that run off the page count only the lines on it
    }
    for (int i = 0; i < n; ++i)
        for (int k = std::max(0, i - half); k <= std::min(n - 1, i + half); ++k)
            opened[size_t(i)] = std::max(opened[size_t(i)], eroded[size_t(k)]);
    return opened;
}
// The depth of the border along one edge, line by line: the dark run from the
// edge, opened along the edge. A run that ends in a picture (a photograph
// printed to the edge, or one running into a dark band) or crosses the whole
// page tells nothing; such a line takes the smaller depth of the nearest
// telling lines on both sides, so that a band is still taken up to where the
// picture begins, and nothing where the picture is not flanked by a band.
// `bridged` marks those lines.
template <typename At, typename Pic>
std::vector<int> BorderProfile(int lines, int depthLimit, int window, int gap, At at, Pic pic,
                               std::vector<bool>* bridged) {
    std::vector<int> depth = EdgeDepths(lines, depthLimit, at);
    std::vector<bool>& unknown = *bridged;
    unknown.assign(size_t(lines), false);
    std::vector<bool> picture(size_t(lines), false);
    for (int i = 0; i < lines; ++i) {
        for (int d = 0; d < std::min(depthLimit, depth[size_t(i)] + gap) && !picture[size_t(i)]; ++d)
            picture[size_t(i)] = pic(i, d);
        unknown[size_t(i)] = picture[size_t(i)] || depth[size_t(i)] >= depthLimit - gap;
    }
    std::vector<int> before(size_t(lines), -1), after(size_t(lines), -1);
    for (int i = 0, last = -1; i < lines; ++i) {
        if (!unknown[size_t(i)])
            last = depth[size_t(i)];
        before[size_t(i)] = last;
    }
    for (int i = lines - 1, last = -1; i >= 0; --i) {
        if (!unknown[size_t(i)])
            last = depth[size_t(i)];
        after[size_t(i)] = last;
    }
    for (int i = 0; i < lines; ++i) {
        if (!unknown[size_t(i)])
            continue;
        // Beside a picture a band must show on both sides; a line across a
        // dark band at a corner takes the one side there is.
        const int a = before[size_t(i)], b = after[size_t(i)];
        const int bridge = picture[size_t(i)] ? std::min(a, b) : a < 0 ? b : b < 0 ? a : std::min(a, b);
        depth[size_t(i)] = std::min(depth[size_t(i)], std::max(0, bridge));
    }
    return OpenProfile(depth, window);
}

// Puts back what looks like a letter: parts of the border that are not solid
// (a brick of a stroke's width does not fit) and have the size of a letter,
// such as the first letter of a line that a turned page brought against a dark
// edge: most of it lies beyond the border's depth. Slivers along the border's
// edge and the rim of its holes go.
void KeepLetters(PIX* border, PIX* region, int dpi) {
    const int solid = std::max(3, int(std::lround(0.02 * dpi)));
    PixPtr core = Take(pixOpenCompBrickDwa(nullptr, border, solid, solid), "remove the black border");
    PixPtr holes = Take(pixHolesByFilling(core.get(), 4), "remove the black border");
    pixOr(core.get(), core.get(), holes.get());
    PixPtr fringe = Take(pixSubtract(nullptr, border, core.get()), "remove the black border");
    PIXA* raw = nullptr;
    BoxaPtr boxes = Take(pixConnComp(fringe.get(), &raw, 8), "remove the black border");
    PixaPtr parts(raw);
    const double mm = dpi / 25.4;
    for (int i = 0; i < boxaGetCount(boxes.get()); ++i) {
        l_int32 x, y, bw, bh;
        boxaGetBoxGeometry(boxes.get(), i, &x, &y, &bw, &bh);
        const int longer = std::max(bw, bh), shorter = std::min(bw, bh);
        if (longer < 0.8 * mm || longer > 15 * mm || shorter < std::max(2.0, 0.15 * mm) ||
            longer > 6 * shorter)
            continue;
        PixPtr part(pixaGetPix(parts.get(), i, L_CLONE));
        const long all = CountOn(part.get());
        PixPtr inside = Take(pixCreate(bw, bh, 1), "remove the black border");
        pixRasterop(inside.get(), 0, 0, bw, bh, PIX_SRC, region, x, y);
        pixAnd(inside.get(), inside.get(), part.get());
        if (all < std::max(8.0, 0.3 * mm * mm) || 2 * CountOn(inside.get()) > all)
            continue;
        pixRasterop(border, x, y, bw, bh, PIX_NOT(PIX_SRC) & PIX_DST, part.get(), 0, 0);
    }
}

// Dark pieces joined to the page edge (or to what a turn brought in) that are
// no text and no picture: thin slivers that hug an edge, and solid blots.
PixPtr EdgePieces(PIX* dark, PIX* outside, PIX* keep, int dpi) {
    const int w = pixGetWidth(dark), h = pixGetHeight(dark);
    PixPtr seed = Take(pixCreateTemplate(dark), "remove the black border");
    Check(pixSetOrClearBorder(seed.get(), 1, 1, 1, 1, PIX_SET), "remove the black border");
    if (outside) {
        PixPtr rim = Take(pixDilateBrick(nullptr, outside, 3, 3), "remove the black border");
        pixOr(seed.get(), seed.get(), rim.get());
    }
    pixAnd(seed.get(), seed.get(), dark);
    PixPtr joined = Take(pixSeedfillBinary(nullptr, seed.get(), dark, 8), "remove the black border");
    PixPtr out = Take(pixCreateTemplate(dark), "remove the black border");
    PIXA* raw = nullptr;
    BoxaPtr boxes = Take(pixConnComp(joined.get(), &raw, 8), "remove the black border");
    PixaPtr parts(raw);
    const double mm = dpi / 25.4;
    const int hug = std::max(2, int(std::lround(1.5 * mm)));
    const int solid = std::max(3, int(std::lround(0.04 * dpi)));
    for (int i = 0; i < boxaGetCount(boxes.get()); ++i) {
        l_int32 x, y, bw, bh;
        boxaGetBoxGeometry(boxes.get(), i, &x, &y, &bw, &bh);
        PixPtr part(pixaGetPix(parts.get(), i, L_CLONE));
        if (keep) {
            l_int32 apart = 0;
            PixPtr clipped = Take(pixCreate(bw, bh, 1), "remove the black border");
            pixRasterop(clipped.get(), 0, 0, bw, bh, PIX_SRC, keep, x, y);
            pixAnd(clipped.get(), clipped.get(), part.get());
            pixZero(clipped.get(), &apart);
            if (!apart)
                continue; // touches a picture
        }
        // A sliver: long along an edge and no deeper than a millimetre or two.
        const bool alongSide = (x <= 1 || x + bw >= w - 1) && bw <= hug && bh >= 3 * mm;
        const bool alongTop = (y <= 1 || y + bh >= h - 1) && bh <= hug && bw >= 3 * mm;
        bool blot = false;
        if (!alongSide && !alongTop && std::min(bw, bh) >= 5 * mm && double(bw) * bh < double(w) * h / 4) {
            PixPtr body = Take(pixOpenBrick(nullptr, part.get(), solid, solid), "remove the black border");
            blot = 2 * CountOn(body.get()) >= CountOn(part.get());
        }
        if (alongSide || alongTop || blot)
            pixRasterop(out.get(), x, y, bw, bh, PIX_SRC | PIX_DST, part.get(), 0, 0);
    }
    return out;
}
} // namespace

long RemoveBlackBorder(Page& page, const CleanupSettings& s) {
    if (!s.borderOn)
        return 0;
    PIX* pix = page.pix.get();
    const int w = pixGetWidth(pix), h = pixGetHeight(pix);
    if (std::min(w, h) < 64)
        return 0;
    PixPtr dark = InkMask(GreyOf(page));
    // A page that is dark nearly everywhere is a dark page, not a border.
    if (CountOn(dark.get()) > long(0.95 * double(w) * h))
        return 0;
    // What a turn brought in lies beyond the page edge: a border reaches the
    // edge through it.
    PixPtr beyond = Take(pixClone(dark.get()), "remove the black border");
    if (page.outside)
        beyond = Take(pixOr(nullptr, dark.get(), page.outside.get()), "remove the black border");
    PIX* pictures = Pictures(page);
    // Work at a quarter of the size: borders are large, and this is fast.
    PixPtr reduced = Take(pixReduceRankBinaryCascade(beyond.get(), 2, 2, 0, 0), "reduce the page");
    PixPtr picturesReduced = pictures
                                 ? Take(pixReduceRankBinaryCascade(pictures, 1, 1, 0, 0), "reduce the page")
                                 : Take(pixCreateTemplate(reduced.get()), "reduce the page");
    const int rw = pixGetWidth(reduced.get()), rh = pixGetHeight(reduced.get());
    void** rows = pixGetLinePtrs(reduced.get(), nullptr);
    void** prows = pixGetLinePtrs(picturesReduced.get(), nullptr);
    if (!rows || !prows) {
        free(rows);
        free(prows);
        Fail(EngineError::OperationFailed, "cannot remove the black border: the image library failed");
    }
    auto bit = [rows](int x, int y) { return GET_DATA_BIT(static_cast<l_uint32*>(rows[y]), x) != 0; };
    auto pic = [prows](int x, int y) { return GET_DATA_BIT(static_cast<l_uint32*>(prows[y]), x) != 0; };
    const int window = std::max(3, int(std::lround(0.2 * page.dpi / 4.0)) | 1);
    const int gap = std::max(2, int(std::lround(0.1 * page.dpi / 4.0)));
    std::vector<bool> bl, br, bt, bb;
    const std::vector<int> left = BorderProfile(
        rh, rw, window, gap, [&](int y, int d) { return bit(d, y); }, [&](int y, int d) { return pic(d, y); },
        &bl);
    const std::vector<int> right = BorderProfile(
        rh, rw, window, gap, [&](int y, int d) { return bit(rw - 1 - d, y); },
        [&](int y, int d) { return pic(rw - 1 - d, y); }, &br);
    const std::vector<int> top = BorderProfile(
        rw, rh, window, gap, [&](int x, int d) { return bit(x, d); }, [&](int x, int d) { return pic(x, d); },
        &bt);
    const std::vector<int> bottom = BorderProfile(
        rw, rh, window, gap, [&](int x, int d) { return bit(x, rh - 1 - d); },
        [&](int x, int d) { return pic(x, rh - 1 - d); }, &bb);
    free(rows);
    free(prows);

    // The border region at full size, and where a bridged band meets a
    // picture: there the border is taken exactly to its depth, no further.
    const int reach = std::max(3, int(std::lround(0.03 * page.dpi)));
    const int rim = 2 * reach + 8;
    PixPtr region = Take(pixCreate(w, h, 1), "remove the black border");
    PixPtr stop = Take(pixCreate(w, h, 1), "remove the black border");
    const int ex = w - rw * 4, ey = h - rh * 4; // the edge pixels the reduction left out
    for (int y = 0; y < rh; ++y) {
        const int l = left[size_t(y)] * 4, r = right[size_t(y)] * 4 + ex;
        if (l > 0)
            pixRasterop(region.get(), 0, y * 4, l, 4, PIX_SET, nullptr, 0, 0);
        if (bl[size_t(y)])
            pixRasterop(stop.get(), l, y * 4, rim, 4, PIX_SET, nullptr, 0, 0);
        if (r > ex)
            pixRasterop(region.get(), w - r, y * 4, r, 4, PIX_SET, nullptr, 0, 0);
        if (br[size_t(y)])
            pixRasterop(stop.get(), w - r - rim, y * 4, rim, 4, PIX_SET, nullptr, 0, 0);
    }
    for (int x = 0; x < rw; ++x) {
        const int t = top[size_t(x)] * 4, b = bottom[size_t(x)] * 4 + ey;
        if (t > 0)
            pixRasterop(region.get(), x * 4, 0, 4, t, PIX_SET, nullptr, 0, 0);
        if (bt[size_t(x)])
            pixRasterop(stop.get(), x * 4, t, 4, rim, PIX_SET, nullptr, 0, 0);
        if (b > ey)
            pixRasterop(region.get(), x * 4, h - b, 4, b, PIX_SET, nullptr, 0, 0);
        if (bb[size_t(x)])
            pixRasterop(stop.get(), x * 4, h - b - rim, 4, rim, PIX_SET, nullptr, 0, 0);
    }
    pixSubtract(stop.get(), stop.get(), region.get());
    const long covered = CountOn(region.get());
    // A page that is dark nearly everywhere is a dark page, not a border.
    if (covered > long(0.95 * double(w) * h))
        return 0;

    // Pictures are never part of a border, nor the few pixels around them.
    PixPtr keep =
        pictures ? Take(pixDilateBrick(nullptr, pictures, 5, 5), "remove the black border") : PixPtr();
    PixPtr border;
    if (covered > 0) {
        // The exact border: the dark pixels of the region, and the ragged edge
        // connected to them within a few pixels (never text further in).
        PixPtr seed = Take(pixAnd(nullptr, beyond.get(), region.get()), "remove the black border");
        PixPtr near = Take(pixDilateCompBrickDwa(nullptr, region.get(), 2 * reach + 1, 2 * reach + 1),
                           "remove the black border");
        PixPtr limit = Take(pixAnd(nullptr, near.get(), beyond.get()), "remove the black border");
        if (keep)
            pixSubtract(limit.get(), limit.get(), keep.get());
        pixSubtract(limit.get(), limit.get(), stop.get());
        border = Take(pixSeedfillBinary(nullptr, seed.get(), limit.get(), 8), "remove the black border");
        pixAnd(border.get(), border.get(), dark.get()); // what was brought in is white already
        KeepLetters(border.get(), region.get(), page.dpi);
    } else {
        border = Take(pixCreateTemplate(dark.get()), "remove the black border");
    }
    // Pieces of border the profile did not reach: slivers along an edge and
    // solid blots joined to it (a finger, a torn page edge).
    PixPtr rest = Take(pixSubtract(nullptr, dark.get(), border.get()), "remove the black border");
    PixPtr pieces = EdgePieces(rest.get(), page.outside.get(), keep.get(), page.dpi);
    pixOr(border.get(), border.get(), pieces.get());
    const long removed = CountOn(border.get());
    if (removed > 0)
        EraseMasked(page, border.get());
    return removed;
}

long RemoveHolePunches(Page& page, const CleanupSettings& s) {
    if (!s.holesOn)
        return 0;
    PIX* pix = page.pix.get();
    const int w = pixGetWidth(pix), h = pixGetHeight(pix);
    const int factor = page.dpi >= 200 ? 4 : 2;
    if (std::min(w, h) < 16 * factor)
        return 0;
    PixPtr dark = InkMask(GreyOf(page));
    PixPtr reduced = Take(factor == 4 ? pixReduceRankBinaryCascade(dark.get(), 2, 2, 0, 0)
                                      : pixReduceRankBinaryCascade(dark.get(), 2, 0, 0, 0),
                          "reduce the page");
    // Holes show as dark discs, or as rings where the scanner lid was light.
    PixPtr filled = Take(pixHolesByFilling(reduced.get(), 4), "remove punched holes");
    Check(pixOr(filled.get(), filled.get(), reduced.get()) ? 0 : 1, "remove punched holes");
    PIXA* pixaRaw = nullptr;
    BoxaPtr boxes = Take(pixConnComp(filled.get(), &pixaRaw, 8), "remove punched holes");
    PixaPtr parts(pixaRaw);

    const double px = double(page.dpi) / 25.4 / factor; // reduced pixels per millimetre
    const double minD = s.holeMinDiameter * px * 0.9, maxD = s.holeMaxDiameter * px * 1.1;
    const double margin = s.holeMargin * px;
    const int rw = pixGetWidth(filled.get()), rh = pixGetHeight(filled.get());
    PixPtr erase = Take(pixCreate(w, h, 1), "remove punched holes");
    long found = 0;
    for (int i = 0; i < boxaGetCount(boxes.get()); ++i) {
        l_int32 bx, by, bw, bh;
        boxaGetBoxGeometry(boxes.get(), i, &bx, &by, &bw, &bh);
        if (bw < minD || bh < minD || bw > maxD || bh > maxD)
            continue;
        if (double(std::max(bw, bh)) / std::min(bw, bh) > 1.3)
            continue;
        PixPtr part(pixaGetPix(parts.get(), i, L_CLONE));
        const double fill = double(CountOn(part.get())) / (double(bw) * bh);
        if (fill < 0.65 || fill > 0.9) // a disc fills pi/4 of its box
            continue;
        const double cx = bx + bw / 2.0, cy = by + bh / 2.0;
        if (std::min({cx, cy, rw - cx, rh - cy}) > margin)
            continue;
        PixPtr big = Take(pixExpandBinaryReplicate(part.get(), factor, factor), "remove punched holes");
        pixRasterop(erase.get(), bx * factor, by * factor, bw * factor, bh * factor, PIX_SRC | PIX_DST,
                    big.get(), 0, 0);
        ++found;
    }
    if (found == 0)
        return 0;
    // Cover the ragged rim that the reduction rounded off.
    PixPtr rim =
        Take(pixDilateBrick(nullptr, erase.get(), 2 * factor + 1, 2 * factor + 1), "remove punched holes");
    const long removed = CountOn(rim.get());
    EraseMasked(page, rim.get());
    return removed;
}

} // namespace cleanup
