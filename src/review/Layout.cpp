/*
 * Converts between twips and pixels, enforces the minimum window size and computes where the two
 * image views go. SnapOuterPixels wraps the twip rule of SnapOuterSize for pixel sizes, and
 * PlaceViewsAboveStatusBar adjusts PlaceViews for the real height of the status bar.
 */
#include "review/Layout.h"

#include <algorithm>
#include <cmath>

namespace Layout {

namespace {
constexpr int TwipsPerInch = 1440;
} // namespace

int TwipsToPixels(int twips, int dpi) {
    return int(std::lround(double(twips) * dpi / TwipsPerInch));
}

int PixelsToTwips(int pixels, int dpi) {
    return int(std::lround(double(pixels) * TwipsPerInch / dpi));
}

int PixelsAtLeast(int twips, int dpi) {
    // Rounds up: 20 twips at 96 dpi are 1.33 pixels and give 2, where TwipsToPixels gives 1. The
    // wide type keeps the product from overflowing.
    const long long scaled = (long long)twips * dpi;
    return int((scaled + TwipsPerInch - 1) / TwipsPerInch);
}

std::optional<Size> SnapOuterSize(bool normalState, int outerWidth, int outerHeight) {
    if (!normalState)
        return std::nullopt;
    // One dimension is corrected per call, the width first, so a window too small both ways needs
    // a second call.
    if (outerWidth < MinWidth)
        return Size{MinWidth, outerHeight};
    if (outerHeight < MinHeight)
        return Size{outerWidth, MinHeight};
    return std::nullopt;
}

std::optional<Size> SnapOuterPixels(bool normalState, int outerWidth, int outerHeight, int dpiX, int dpiY) {
    Size pixels{outerWidth, outerHeight};
    bool snapped = false;
    // At most two rounds: the width, then the height.
    for (int round = 0; round < 2; ++round) {
        const auto snap =
            SnapOuterSize(normalState, PixelsToTwips(pixels.width, dpiX), PixelsToTwips(pixels.height, dpiY));
        if (!snap)
            break;
        // Only the changed dimension is converted back, so the other keeps its exact pixels.
        // Rounding up ensures that the next round does not find it too small again.
        if (snap->width != PixelsToTwips(pixels.width, dpiX))
            pixels.width = PixelsAtLeast(snap->width, dpiX);
        if (snap->height != PixelsToTwips(pixels.height, dpiY))
            pixels.height = PixelsAtLeast(snap->height, dpiY);
        snapped = true;
    }
    if (!snapped)
        return std::nullopt;
    return pixels;
}

Views PlaceViews(int SW, int SH, int B, int mode) {
    Views v;
    v.view0.left = 0;
    v.view0.top = 480;
    const int wide = SW - 1650;
    switch (mode) {
    case 1:
        // With SW 11650, wide is 10000: the first view ends at 4990 and the second starts at 5010.
        v.view0.width = wide / 2 - 10;
        v.view0.height = SH - 300 - B;
        v.view1 = {wide / 2 + 10, v.view0.top, wide / 2, SH - 300 - B};
        v.view1Placed = true;
        break;
    case 2:
        v.view0.width = wide;
        v.view0.height = (SH - 300 - B) / 2;
        v.view1 = {v.view0.left, SH / 2 + 150, wide, (SH - 850) / 2};
        v.view1Placed = true;
        break;
    default:
        v.view0.width = wide;
        v.view0.height = SH - 300 - B;
        break;
    }
    return v;
}

Views PlaceViewsAboveStatusBar(int SW, int SH, int B, int mode, int S) {
    // A bar taller than the design height takes the difference off the height passed on; at
    // exactly the design height, SH goes through unchanged.
    Views v = PlaceViews(SW, SH - S + DesignStatusBarHeight, B, mode);
    const int statusTop = SH - S;
    // Only the height is cut, so the top edge stays where PlaceViews put it.
    auto keepAbove = [statusTop](Rect& r) { r.height = std::min(r.height, statusTop - r.top); };
    keepAbove(v.view0);
    if (v.view1Placed)
        keepAbove(v.view1);
    return v;
}

} // namespace Layout
