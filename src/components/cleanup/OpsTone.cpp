#include "components/cleanup/CleanupOps.h"
#include "components/cleanup/GreyRanks.h"
#include "components/cleanup/PaperTiles.h"

#include <algorithm>
#include <allheaders.h>
#include <cmath>

namespace cleanup {

int EffectiveDpi(PIX* pix) {
    const int res = pixGetXRes(pix);
    const int longer = std::max(pixGetWidth(pix), pixGetHeight(pix));
    const bool plausible = res > 0 && double(longer) / res >= 3.0 && double(longer) / res <= 17.0;
    if (plausible && res != 72 && res != 96)
        return res;
    const int text = ResolutionFromText(pix);
    if (text > 0 && (!plausible || text > 1.5 * res || text < res / 1.5))
        return std::clamp(text, longer / 17, std::max(longer / 3, longer / 17));
    return plausible ? res : 300;
}

int MmToPixels(double mm, int dpi) {
    return std::max(1, int(std::lround(mm / 25.4 * dpi)));
}

PIX* GreyOf(Page& page) {
    PIX* pix = page.pix.get();
    if (pixGetDepth(pix) != 32)
        return pix;
    if (!page.grey) {
        // The library's weights (0.3, 0.5, 0.2) in integers: several times
        // faster than its conversion in floating point.
        const int w = pixGetWidth(pix), h = pixGetHeight(pix), wpl = pixGetWpl(pix);
        PixPtr grey = Take(pixCreateNoInit(w, h, 8), "make a grey copy of the page");
        const int wplg = pixGetWpl(grey.get());
        const l_uint32* line = pixGetData(pix);
        l_uint32* gline = pixGetData(grey.get());
        for (int y = 0; y < h; ++y, line += wpl, gline += wplg) {
            for (int x = 0; x < w; ++x) {
                const l_uint32 v = line[x];
                const l_uint32 r = (v >> L_RED_SHIFT) & 0xff, g = (v >> L_GREEN_SHIFT) & 0xff,
                               b = (v >> L_BLUE_SHIFT) & 0xff;
                SET_DATA_BYTE(gline, x, (77 * r + 128 * g + 51 * b + 128) >> 8);
            }
        }
        pixCopyResolution(grey.get(), pix);
        page.grey = std::move(grey);
    }
    return page.grey.get();
}

void ReplacePixels(Page& page, PixPtr pix) {
    page.pix = std::move(pix);
    page.grey.reset();
    ForgetPictures(page);
}

PixPtr InkMask(PIX* pix, double reach) {
    RouteLeptonicaMessages(); // every operation starts here, also when called on its own
    if (pixGetDepth(pix) == 1)
        return Take(pixClone(pix), "examine the page");
    // Only read here: a grey page is not copied.
    PixPtr grey = pixGetDepth(pix) == 8 && !pixGetColormap(pix)
                      ? Take(pixClone(pix), "examine the page")
                      : Take(pixConvertTo8(pix, 0), "make a grey copy of the page");
    // A page without contrast has no ink.
    const auto [paper, ink] = MeasurePaperAndInk(grey.get());
    const int threshold = int(paper) - int(ink) < 40
                              ? int(ink)
                              : int(std::lround(paper - reach * (double(paper) - double(ink))));
    return Take(pixThresholdToBinary(grey.get(), threshold), "find the ink");
}

namespace {
// The paper's colour in tiles of about a fifth of an inch: the mean of the
// light pixels of each tile, tiles without paper filled from their
// neighbours. Null when the page has too little paper for a map.
struct PaperMap {
    PixPtr r, g, b; // g alone on grey pages
    int tile = 0;
};

PaperMap MakePaperMap(PIX* pix, PIX* grey, PIX* erase, int dpi) {
    PaperMap map;
    const int tile = std::max(8, dpi / 5);
    if (std::min(pixGetWidth(pix), pixGetHeight(pix)) < 2 * tile)
        return map;
    const auto [paper, ink] = MeasurePaperAndInk(grey);
    const int thresh = int(ink + (paper - ink) * 3 / 4);
    const int mincount = tile * tile / 4;
    PaperTileMaps tiles = MakePaperTiles(pix, grey, erase, tile, thresh, mincount);
    if (!tiles.g)
        return PaperMap();
    map.r = std::move(tiles.r);
    map.g = std::move(tiles.g);
    map.b = std::move(tiles.b);
    map.tile = tile;
    return map;
}

l_uint32 MapValue(PIX* map, int x, int y, int tile) {
    const int mx = std::min(x / tile, pixGetWidth(map) - 1), my = std::min(y / tile, pixGetHeight(map) - 1);
    l_uint32 v = 255;
    pixGetPixel(map, mx, my, &v);
    return v;
}
} // namespace

void EraseMasked(Page& page, PIX* mask) {
    PIX* pix = page.pix.get();
    const int d = pixGetDepth(pix);
    if (d == 1) {
        Check(pixSubtract(pix, pix, mask) ? 0 : 1, "erase");
        return;
    }
    // Grey, tinted and coloured paper stays as it is: white would show.
    PIX* grey = GreyOf(page);
    const PaperMap map = MakePaperMap(pix, grey, mask, page.dpi);
    if (!map.g) {
        Check(pixSetMasked(pix, mask, d == 8 ? 255 : 0xffffff00), "erase");
        if (grey != pix)
            Check(pixSetMasked(grey, mask, 255), "erase");
        return;
    }
    l_uint32* gdata = pixGetData(grey);
    const int wplg = pixGetWpl(grey);
    const int w = pixGetWidth(pix), h = pixGetHeight(pix);
    const int wplm = pixGetWpl(mask), wpl = pixGetWpl(pix);
    l_uint32* mdata = pixGetData(mask);
    l_uint32* data = pixGetData(pix);
    for (int y = 0; y < h; ++y) {
        const l_uint32* mline = mdata + y * wplm;
        l_uint32* line = data + y * wpl;
        for (int wd = 0; wd < wplm; ++wd) {
            if (!mline[wd])
                continue; // most of a page is left alone
            for (int x = wd * 32; x < std::min(w, wd * 32 + 32); ++x) {
                if (!GET_DATA_BIT(mline, x))
                    continue;
                if (d == 8) {
                    SET_DATA_BYTE(line, x, MapValue(map.g.get(), x, y, map.tile));
                } else {
                    l_uint32 px = 0;
                    const l_uint32 r = MapValue(map.r.get(), x, y, map.tile),
                                   g = MapValue(map.g.get(), x, y, map.tile),
                                   b = MapValue(map.b.get(), x, y, map.tile);
                    composeRGBPixel(int(r), int(g), int(b), &px);
                    line[x] = px;
                    SET_DATA_BYTE(gdata + y * wplg, x, (77 * r + 128 * g + 51 * b + 128) >> 8);
                }
            }
        }
    }
}

bool Binarize(Page& page, const CleanupSettings& s) {
    if (!s.binarizeOn || pixGetDepth(page.pix.get()) == 1)
        return false;
    PixPtr grey = Take(pixClone(GreyOf(page)), "make a grey copy of the page");
    const int w = pixGetWidth(grey.get()), h = pixGetHeight(grey.get());
    // Half of the Sauvola window: a little more than a text stroke is wide.
    const int half = std::max(2, int(std::lround(12.0 * page.dpi / 300.0)));
    PixPtr bin;
    if (w < 2 * half + 3 || h < 2 * half + 3) {
        bin = InkMask(grey.get());
    } else {
        // Local contrast normalisation stretches each small area between its
        // own paper and ink, so light text on uneven paper comes out whole.
        const int tile = std::max(5, int(std::lround(30.0 * page.dpi / 300.0)));
        if (s.binarizeNormalize && w >= 2 * tile && h >= 2 * tile)
            grey =
                Take(pixContrastNorm(nullptr, grey.get(), tile, tile, 30, 2, 2), "even out the background");
        // Tiles keep the accumulators small on very large pages.
        const int nx = std::clamp(w / 2000, 1, std::max(1, w / (2 * half + 3)));
        const int ny = std::clamp(h / 2000, 1, std::max(1, h / (2 * half + 3)));
        PIX* out = nullptr;
        Check(pixSauvolaBinarizeTiled(grey.get(), half, float(s.binarizeSensitivity), nx, ny, nullptr, &out),
              "binarise the page");
        bin = Take(out, "binarise the page");
    }
    pixCopyResolution(bin.get(), page.pix.get());
    ReplacePixels(page, std::move(bin));
    return true;
}

} // namespace cleanup
