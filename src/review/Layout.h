#pragma once
#include <optional>

// The main window's layout arithmetic, in twips. Pure functions so that the
// numbers can be checked without a window.
namespace Layout {

constexpr int MinWidth = 5000;
constexpr int MinHeight = 9000;
// The status bar the arithmetic below leaves room for.
constexpr int DesignStatusBarHeight = 255;

struct Rect {
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
};

struct Size {
    int width = 0, height = 0;
    bool operator==(const Size&) const = default;
};

// Twips <-> pixels at a resolution in dots per inch (1440 twips an inch).
int TwipsToPixels(int twips, int dpi);
int PixelsToTwips(int pixels, int dpi);
// The fewest pixels that hold at least the given twips: a size snapped up to
// it counts as at least that many twips again.
int PixelsAtLeast(int twips, int dpi);

// The outer size a normal-state window must be set to, or nothing when it is
// large enough (the width is corrected first; the resize that follows lays
// out again).
std::optional<Size> SnapOuterSize(bool normalState, int outerWidth, int outerHeight);

// The same in pixels: the outer size, in pixels, that a normal-state window
// of the given outer pixel size must be set to so that it reaches the minimum
// in twips both ways (the corrections the resizes of SnapOuterSize make one
// after the other, at once), or nothing when it is large enough.
std::optional<Size> SnapOuterPixels(bool normalState, int outerWidth, int outerHeight, int dpiX, int dpiY);

struct Views {
    Rect view0;
    Rect view1;
    bool view1Placed = false;
};

// SW, SH: inner width and height; B: height of the tool band; mode: FixedImageMode.
Views PlaceViews(int SW, int SH, int B, int mode);

// PlaceViews for a window whose status bar is S high (0 when hidden): the
// room the arithmetic keeps for a status bar of DesignStatusBarHeight follows
// the real height, and no view reaches below the status bar's top edge.
Views PlaceViewsAboveStatusBar(int SW, int SH, int B, int mode, int S);

// Left of a control right-aligned in the client area.
inline int RightAligned(int SW, int width) {
    return SW - width;
}
// Lines start at SW - E - 100 (E: width of the Enhance button) and end at SW.
inline int LineStart(int SW, int E) {
    return SW - E - 100;
}
inline int BandWidth(int SW, int E) {
    return SW - E - 100;
}

} // namespace Layout
