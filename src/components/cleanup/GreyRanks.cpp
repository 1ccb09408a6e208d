/*
 * Finds the grey levels that lie at given ranks of a page. Histogram samples the pixels into
 * integer counts and hands them to Leptonica as an array of numbers; GreyRanks then asks for each
 * rank from that one histogram, and MeasurePaperAndInk does so for paper and ink with a sampling
 * step that suits the page.
 */
#include "components/cleanup/GreyRanks.h"

#include <algorithm>
#include <allheaders.h>

namespace cleanup {

namespace {
struct NumaDeleter {
    // numaDestroy wants the address of a pointer so that it can clear it; here it clears the local
    // copy.
    void operator()(NUMA* n) const { numaDestroy(&n); }
};
using NumaPtr = std::unique_ptr<NUMA, NumaDeleter>;

// The library's histogram of the sampled pixels: 256 counts as floats.
NumaPtr Histogram(PIX* grey, int factor) {
    if (pixGetDepth(grey) != 8 || pixGetColormap(grey) || factor < 1)
        Fail(EngineError::InvalidArgument, "cannot measure the page: it is not grey");
    // Four sets of counts, so that neighbouring pixels of one level do not
    // wait on each other.
    std::array<std::array<l_uint32, 256>, 4> counts{};
    const int w = pixGetWidth(grey), h = pixGetHeight(grey), wpl = pixGetWpl(grey);
    const l_uint32* data = pixGetData(grey);
    for (int i = 0; i < h; i += factor) {
        const l_uint32* line = data + size_t(i) * wpl;
        int j = 0;
        if (factor == 1) // every pixel: four to a word, first pixel highest
            for (; j + 4 <= w; j += 4) {
                const l_uint32 word = line[j / 4];
                ++counts[0][word >> 24];
                ++counts[1][(word >> 16) & 0xff];
                ++counts[2][(word >> 8) & 0xff];
                ++counts[3][word & 0xff];
            }
        // Takes four samples a round when pixels are skipped. At a factor of 1 the words are used
        // up, and the loop below counts the up to three pixels left.
        for (; j + 3 * factor < w; j += 4 * factor)
            for (int m = 0; m < 4; ++m)
                ++counts[size_t(m)][GET_DATA_BYTE(line, j + m * factor)];
        for (; j < w; j += factor)
            ++counts[0][GET_DATA_BYTE(line, j)];
    }
    NumaPtr na(numaCreate(256));
    if (!na)
        Fail(EngineError::OperationFailed, "cannot measure the page: the image library failed");
    // A new array counts as empty however much room it has, so its length is set before the values
    // are written straight into its storage.
    numaSetCount(na.get(), 256);
    l_float32* array = numaGetFArray(na.get(), L_NOCOPY);
    for (size_t v = 0; v < 256; ++v)
        array[v] = l_float32(counts[0][v] + counts[1][v] + counts[2][v] + counts[3][v]);
    return na;
}
} // namespace

template <size_t N>
std::array<l_uint32, N> GreyRanks(PIX* grey, int factor, const std::array<float, N>& ranks) {
    NumaPtr na = Histogram(grey, factor);
    std::array<uint32_t, N> values{};
    for (size_t i = 0; i < N; ++i) {
        l_float32 v = 0;
        Check(numaHistogramGetValFromRank(na.get(), ranks[i], &v), "measure the page");
        values[i] = uint32_t(lept_roundftoi(v));
    }
    return values;
}

// The template's body is only in this file, so each other number of ranks needs a line like this
// one to link.
template std::array<uint32_t, 2> GreyRanks<2>(PIX*, int, const std::array<float, 2>&);

PaperAndInk MeasurePaperAndInk(PIX* grey) {
    // Samples about 500 or more pixels along the shorter side: 2480 x 3508 gives a step of 4, and
    // below 1000 pixels every pixel counts.
    const int factor = std::max(1, std::min(pixGetWidth(grey), pixGetHeight(grey)) / 500);
    const auto v = GreyRanks<2>(grey, factor, {0.9f, 0.005f});
    return {v[0], v[1]};
}

} // namespace cleanup
