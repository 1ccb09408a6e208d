#pragma once
#include <cstdint>
#include <vector>

namespace imageview {

// Turns a JPEG file's bytes clockwise by quarter turns (1..3). Where the
// picture is a whole number of blocks the coefficients are moved without
// loss and every marker is kept; otherwise the picture is decoded and encoded
// again at high quality with its colour space and sampling, so no edge pixel
// is trimmed. The density is swapped on quarter turns. Throws SystemError
// 4453 when the bytes are not a JPEG it can turn.
std::vector<uint8_t> TurnJpeg(const std::vector<uint8_t>& jpeg, int quarterTurns, bool* lossless = nullptr);

// The JFIF density of a JPEG (units 0, 1 dpi or 2 dpcm): false when it has no JFIF header.
bool JfifDensity(const std::vector<uint8_t>& jpeg, int* units, int* x, int* y);

} // namespace imageview
