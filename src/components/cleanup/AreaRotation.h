#pragma once
#include "imaging/PixChecks.h"

// Turning a grey or colour page about its centre by area mapping, bringing
// in white: the very pixels of the image library's pixRotateAM, computed
// without its call per pixel, which cost more than the rest of a turn.
namespace cleanup {

// `pix` is 8 bpp without colormap or 32 bpp; `radians` clockwise. Small
// angles that the library leaves alone give an unchanged copy here too.
PixPtr RotateAreaMapped(PIX* pix, float radians);

} // namespace cleanup
