#pragma once
#include "imaging/PixChecks.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Binary PNM pages (P4 bilevel, P5 grey, P6 colour, 8 bits a sample) read and
// written a row at a time: the image library moves these a byte at a time,
// which cost more than cleaning a large colour page.
namespace cleanup {

// The page in `data`, or null when it is no binary PNM of those kinds (the
// caller then leaves it to the image library, which also reports damage).
PixPtr ReadBinaryPnm(const uint8_t* data, size_t size);
// Writes a 1 bpp, 8 bpp or 32 bpp page without colormap. *handled is false
// for other pages, and nothing is written then; false when it is or the
// stream fails.
bool WriteBinaryPnm(FILE* out, PIX* pix, bool* handled);

} // namespace cleanup
