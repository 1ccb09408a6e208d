#pragma once
#include "imaging/PixChecks.h"

#include <array>
#include <cstdint>

// Grey levels at given ranks of a page (the paper at 0.9, the darkest ink at
// 0.005), as the image library's pixGetRankValue gives each: one histogram
// for all of them, counted in integers instead of the library's floats.
namespace cleanup {

// `grey` is 8 bpp without colormap; every `factor`-th pixel of every
// `factor`-th row is counted.
template <size_t N>
std::array<uint32_t, N> GreyRanks(PIX* grey, int factor, const std::array<float, N>& ranks);

// The paper and the darkest ink of a page, sampled as the engine's ink masks do.
struct PaperAndInk {
    uint32_t paper = 255, ink = 0;
};
PaperAndInk MeasurePaperAndInk(PIX* grey);

} // namespace cleanup
