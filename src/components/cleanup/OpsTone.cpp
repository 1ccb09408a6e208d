#include "components/cleanup/CleanupOps.h"

#include <algorithm>
#include <allheaders.h>
#include <cmath>

namespace cleanup {

int EffectiveDpi(PIX* pix) {
    const int res = pixGetXRes(pix);
    const int longer = std::max(pixGetWidth(pix), pixGetHeight(pix));
    if (res > 0) {
        const double inches = double(longer) / res;
        if (inches >= 3.0 && inches <= 17.0)
            return res;
    }
    return 300;
}

int MmToPixels(double mm, int dpi) {
    return std::max(1, int(std::lround(mm / 25.4 * dpi)));
}

PixPtr InkMask(PIX* pix, double reach) {
    RouteLeptonicaMessages(); // every operation starts here, also when called on its own
    if (pixGetDepth(pix) == 1)
        return Take(pixClone(pix), "examine the page");
    PixPtr grey = Take(pixConvertTo8(pix, 0), "make a grey copy of the page");
    // A page without contrast has no ink.
    l_uint32 paper = 255, ink = 0;
    const int factor = std::max(1, std::min(pixGetWidth(grey.get()), pixGetHeight(grey.get())) / 500);
    Check(pixGetRankValue(grey.get(), factor, 0.9f, &paper), "measure the paper");
    Check(pixGetRankValue(grey.get(), factor, 0.005f, &ink), "measure the ink");
    const int threshold = int(paper) - int(ink) < 40
                              ? int(ink)
                              : int(std::lround(paper - reach * (double(paper) - double(ink))));
    return Take(pixThresholdToBinary(grey.get(), threshold), "find the ink");
}

void EraseMasked(Page& page, PIX* mask) {
    PIX* pix = page.pix.get();
    switch (pixGetDepth(pix)) {
    case 1:
        Check(pixSubtract(pix, pix, mask) ? 0 : 1, "erase");
        break;
    case 8:
        Check(pixSetMasked(pix, mask, 255), "erase");
        break;
    default:
        Check(pixSetMasked(pix, mask, 0xffffff00), "erase");
        break;
    }
}

bool Binarize(Page& page, const CleanupSettings& s) {
    if (!s.binarizeOn || pixGetDepth(page.pix.get()) == 1)
        return false;
    PixPtr grey = Take(pixConvertTo8(page.pix.get(), 0), "make a grey copy of the page");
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
    page.pix = std::move(bin);
    return true;
}

} // namespace cleanup
