#pragma once
#include "imaging/PixChecks.h"

// How much the grey level varies around each pixel: the largest less the
// smallest level of its 3 x 3 neighbourhood. The same levels as the image
// library's grey dilation less its grey erosion on the page with a border
// from pixAddRepeatedBorder, in one pass instead of five. That border repeats
// the page as tiles do: beyond each edge lies the opposite edge.
namespace cleanup {

// `grey` is 8 bpp without colormap; the result is 8 bpp of its size.
PixPtr LocalRange3x3(PIX* grey);

} // namespace cleanup
