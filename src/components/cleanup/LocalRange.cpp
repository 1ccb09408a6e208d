/*
 * Computes the spread of grey levels around each pixel in one pass over the page. Rows are
 * unpacked to bytes, three of them are kept at a time, and each column's highest and lowest level
 * is found first, so that a pixel needs only three column results. Rows and columns wrap around at
 * the edges.
 */
#include "components/cleanup/LocalRange.h"

#include <algorithm>
#include <allheaders.h>
#include <vector>

namespace cleanup {

namespace {
// One row of the page as bytes.
void LoadRow(const l_uint32* line, int w, uint8_t* out) {
    int x = 0;
    for (; x + 4 <= w; x += 4) { // four to a word, first pixel highest
        const l_uint32 word = line[x / 4];
        out[x] = uint8_t(word >> 24);
        out[x + 1] = uint8_t(word >> 16);
        out[x + 2] = uint8_t(word >> 8);
        out[x + 3] = uint8_t(word);
    }
    for (; x < w; ++x)
        out[x] = uint8_t(GET_DATA_BYTE(line, x));
}

inline uint8_t Max3(uint8_t a, uint8_t b, uint8_t c) {
    const uint8_t m = a > b ? a : b;
    return m > c ? m : c;
}
inline uint8_t Min3(uint8_t a, uint8_t b, uint8_t c) {
    const uint8_t m = a < b ? a : b;
    return m < c ? m : c;
}
} // namespace

PixPtr LocalRange3x3(PIX* grey) {
    if (pixGetDepth(grey) != 8 || pixGetColormap(grey))
        Fail(EngineError::InvalidArgument, "cannot examine the page: it is not grey");
    const int w = pixGetWidth(grey), h = pixGetHeight(grey), wpl = pixGetWpl(grey);
    PixPtr out = Take(pixCreateTemplate(grey), "examine the page");
    const int wplo = pixGetWpl(out.get());
    const l_uint32* data = pixGetData(grey);
    l_uint32* outData = pixGetData(out.get());
    const size_t n = size_t(w);
    // Three rows as bytes; above the first row lies the last, as in tiles.
    std::vector<uint8_t> above(n), row(n), below(n), high(n), low(n), range(n);
    LoadRow(data + size_t(h - 1) * wpl, w, above.data());
    LoadRow(data, w, row.data());
    for (int y = 0; y < h; ++y) {
        // The remainder makes the first row follow the last: with h = 100, row 99 takes row 0 as
        // the one below.
        LoadRow(data + size_t((y + 1) % h) * wpl, w, below.data());
        for (size_t x = 0; x < n; ++x) {
            high[x] = Max3(above[x], row[x], below[x]);
            low[x] = Min3(above[x], row[x], below[x]);
        }
        // Left of the first column lies the last, as in tiles.
        for (size_t x = 1; x + 1 < n; ++x)
            range[x] =
                uint8_t(Max3(high[x - 1], high[x], high[x + 1]) - Min3(low[x - 1], low[x], low[x + 1]));
        // The two edge columns are done apart, so the loop above needs no remainder. On a page one
        // pixel wide both are column 0 and its neighbours are itself.
        for (const size_t x : {size_t(0), n - 1}) {
            const size_t l = (x + n - 1) % n, r = (x + 1) % n;
            range[x] = uint8_t(Max3(high[l], high[x], high[r]) - Min3(low[l], low[x], low[r]));
        }
        l_uint32* line = outData + size_t(y) * wplo;
        for (int x = 0; x < w; ++x)
            SET_DATA_BYTE(line, x, range[size_t(x)]);
        // Moves the window down a row by swapping buffers instead of copying: `row` becomes
        // `above`, `below` becomes `row`, and the oldest buffer is left in `below` to be
        // overwritten by the next LoadRow.
        std::swap(above, row);
        std::swap(row, below);
    }
    return out;
}

} // namespace cleanup
