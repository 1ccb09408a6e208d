#pragma once
#include "imaging/PixChecks.h"

#include <functional>

// The 8-connected shapes of a bilevel page chosen by the size of their box,
// as the image library's pixSelectBySize(..., 8, L_SELECT_IF_BOTH, ...)
// chooses them, pixel for pixel. The library cuts every shape of the page out
// as an image of its own first, which on a page of text costs more than the
// rest of despeckling; this labels runs of ink instead.
namespace cleanup {

// The shapes of `pix` (1 bpp) for which `keep` holds on the size of their
// box, on a page of its size.
PixPtr SelectShapes(PIX* pix, const std::function<bool(int width, int height)>& keep);

enum class SizeRelation { AtMost, AtLeast };

// The shapes of `pix` (1 bpp) whose box is at most (or at least) `width`
// wide and `height` high, on a page of its size.
PixPtr SelectShapesBySize(PIX* pix, int width, int height, SizeRelation relation);

// The boxes of the shapes, in the order of pixConnCompBB(pix, 8).
BoxaPtr ShapeBoxes(PIX* pix);

// The middle height of the boxes; 0 when there are none.
int MedianHeight(BOXA* boxes);

} // namespace cleanup
