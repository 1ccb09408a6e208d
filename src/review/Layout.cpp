#include "review/Layout.h"

namespace Layout {

std::optional<Size> SnapOuterSize(bool normalState, int outerWidth, int outerHeight) {
    if (!normalState)
        return std::nullopt;
    if (outerWidth < MinWidth)
        return Size{MinWidth, outerHeight};
    if (outerHeight < MinHeight)
        return Size{outerWidth, MinHeight};
    return std::nullopt;
}

Views PlaceViews(int SW, int SH, int B, int mode) {
    Views v;
    v.view0.left = 0;
    v.view0.top = 480;
    const int wide = SW - 1650;
    switch (mode) {
    case 1:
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

} // namespace Layout
