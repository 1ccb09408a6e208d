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
} // namespace

long RemoveBlackBorder(Page& page, const CleanupSettings& s) {
    if (!s.borderOn)
        return 0;
    PIX* pix = page.pix.get();
    const int w = pixGetWidth(pix), h = pixGetHeight(pix);
    if (std::min(w, h) < 64)
        return 0;
    PixPtr dark = InkMask(pix);
    // What a turn brought in lies beyond the page edge: a border reaches the
    // edge through it.
    PixPtr beyond = Take(pixClone(dark.get()), "remove the black border");
    if (page.outside)
        beyond = Take(pixOr(nullptr, dark.get(), page.outside.get()), "remove the black border");
    // Work at a quarter of the size: borders are large, and this is fast.
    PixPtr reduced = Take(pixReduceRankBinaryCascade(beyond.get(), 2, 2, 0, 0), "reduce the page");
    const int rw = pixGetWidth(reduced.get()), rh = pixGetHeight(reduced.get());
    void** rows = pixGetLinePtrs(reduced.get(), nullptr);
    if (!rows)
        Fail(EngineError::OperationFailed, "cannot remove the black border: the image library failed");
    auto bit = [rows](int x, int y) { return GET_DATA_BIT(static_cast<l_uint32*>(rows[y]), x) != 0; };
    const int window = std::max(3, int(std::lround(0.2 * page.dpi / 4.0)) | 1);
    const std::vector<int> left =
        OpenProfile(EdgeDepths(rh, rw, [&](int y, int d) { return bit(d, y); }), window);
    const std::vector<int> right =
        OpenProfile(EdgeDepths(rh, rw, [&](int y, int d) { return bit(rw - 1 - d, y); }), window);
    const std::vector<int> top =
        OpenProfile(EdgeDepths(rw, rh, [&](int x, int d) { return bit(x, d); }), window);
    const std::vector<int> bottom =
        OpenProfile(EdgeDepths(rw, rh, [&](int x, int d) { return bit(x, rh - 1 - d); }), window);
    free(rows);

    // The border region at full size.
    PixPtr region = Take(pixCreate(w, h, 1), "remove the black border");
    for (int y = 0; y < rh; ++y) {
        if (left[size_t(y)] > 0)
            pixRasterop(region.get(), 0, y * 4, left[size_t(y)] * 4, 4, PIX_SET, nullptr, 0, 0);
        if (right[size_t(y)] > 0)
            pixRasterop(region.get(), w - right[size_t(y)] * 4 - (w - rw * 4), y * 4,
                        right[size_t(y)] * 4 + (w - rw * 4), 4, PIX_SET, nullptr, 0, 0);
    }
    for (int x = 0; x < rw; ++x) {
        if (top[size_t(x)] > 0)
            pixRasterop(region.get(), x * 4, 0, 4, top[size_t(x)] * 4, PIX_SET, nullptr, 0, 0);
        if (bottom[size_t(x)] > 0)
            pixRasterop(region.get(), x * 4, h - bottom[size_t(x)] * 4 - (h - rh * 4), 4,
                        bottom[size_t(x)] * 4 + (h - rh * 4), PIX_SET, nullptr, 0, 0);
    }
    const long covered = CountOn(region.get());
    if (covered == 0)
        return 0;
    // A page that is dark nearly everywhere is a dark page, not a border.
    if (covered > long(0.95 * double(w) * h))
        return 0;

    // The exact border: the dark pixels of the region, and the ragged edge
    // connected to them within a few pixels (never text further in).
    const int reach = std::max(3, int(std::lround(0.03 * page.dpi)));
    PixPtr seed = Take(pixAnd(nullptr, beyond.get(), region.get()), "remove the black border");
    PixPtr near =
        Take(pixDilateBrick(nullptr, region.get(), 2 * reach + 1, 2 * reach + 1), "remove the black border");
    PixPtr limit = Take(pixAnd(nullptr, near.get(), beyond.get()), "remove the black border");
    PixPtr border = Take(pixSeedfillBinary(nullptr, seed.get(), limit.get(), 8), "remove the black border");
    pixAnd(border.get(), border.get(), dark.get()); // what was brought in is white already
    const long removed = CountOn(border.get());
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
    PixPtr dark = InkMask(pix);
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
