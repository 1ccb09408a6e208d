#pragma once
#include <optional>

// The main window's layout arithmetic, in twips. Pure functions so that the
// numbers can be checked without a window.
namespace Layout {

constexpr int MinWidth = 5000;
constexpr int MinHeight = 9000;

struct Rect {
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
};

struct Size {
    int width = 0, height = 0;
    bool operator==(const Size&) const = default;
};

// The outer size a normal-state window must be set to, or nothing when it is
// large enough (the width is corrected first; the resize that follows lays
// out again).
std::optional<Size> SnapOuterSize(bool normalState, int outerWidth, int outerHeight);

struct Views {
    Rect view0;
    Rect view1;
    bool view1Placed = false;
};

// SW, SH: inner width and height; B: height of the tool band; mode: FixedImageMode.
Views PlaceViews(int SW, int SH, int B, int mode);

// Left of a control right-aligned in the client area.
inline int RightAligned(int SW, int width) { return SW - width; }
// Lines start at SW - E - 100 (E: width of the Enhance button) and end at SW.
inline int LineStart(int SW, int E) { return SW - E - 100; }
inline int BandWidth(int SW, int E) { return SW - E - 100; }

} // namespace Layout
