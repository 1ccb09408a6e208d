#include "components/cleanup/PaperTiles.h"

#include <algorithm>
#include <allheaders.h>
#include <vector>

namespace cleanup {

namespace {
// Sums of the paper pixels of one row of tiles, tile by tile.
struct TileSums {
    std::vector<l_uint32> r, g, b, count;
    explicit TileSums(int n) : r(size_t(n)), g(size_t(n)), b(size_t(n)), count(size_t(n)) {}
    void Clear() {
        std::fill(r.begin(), r.end(), 0);
        std::fill(g.begin(), g.end(), 0);
        std::fill(b.begin(), b.end(), 0);
        std::fill(count.begin(), count.end(), 0);
    }
};

// Adds the pixels of one image row that `dark` leaves out to the tiles' sums.
// Most of a page is paper: a stretch within one word of `dark` and one tile
// without dark in it is added without a look at each pixel.
template <int Depth>
void AddRow(const l_uint32* line, const l_uint32* darkLine, int nx, int tile, TileSums& sums) {
    for (int j = 0, x = 0; j < nx; ++j) {
        l_uint32 r = 0, g = 0, b = 0, n = 0;
        for (const int end = x + tile; x < end;) {
            const int stop = std::min(end, (x | 31) + 1);
            // No dark pixel among x .. stop - 1 (the first pixel is the word's highest bit).
            const bool clear = ((darkLine[x >> 5] << (x & 31)) >> (32 - (stop - x))) == 0;
            for (; x < stop; ++x) {
                if (!clear && ((darkLine[x >> 5] >> (31 - (x & 31))) & 1))
                    continue;
                if constexpr (Depth == 32) {
                    const l_uint32 p = line[x];
                    r += p >> 24;
                    g += (p >> 16) & 0xff;
                    b += (p >> 8) & 0xff;
                } else {
                    g += GET_DATA_BYTE(line, x);
                }
                ++n;
            }
        }
        sums.r[size_t(j)] += r;
        sums.g[size_t(j)] += g;
        sums.b[size_t(j)] += b;
        sums.count[size_t(j)] += n;
    }
}

template <int Depth>
void MeasureTiles(PIX* pix, PIX* dark, int tile, int mincount, PIX* mr, PIX* mg, PIX* mb) {
    const int nx = pixGetWidth(pix) / tile, ny = pixGetHeight(pix) / tile;
    const int wpl = pixGetWpl(pix), wpld = pixGetWpl(dark);
    const l_uint32* data = pixGetData(pix);
    const l_uint32* darkData = pixGetData(dark);
    TileSums sums(nx);
    for (int i = 0; i < ny; ++i) {
        sums.Clear();
        for (int k = 0; k < tile; ++k) {
            const size_t y = size_t(i) * tile + k;
            AddRow<Depth>(data + y * wpl, darkData + y * wpld, nx, tile, sums);
        }
        for (int j = 0; j < nx; ++j) {
            const l_uint32 n = sums.count[size_t(j)];
            if (n == 0 || int(n) < mincount)
                continue;
            // 0 marks a tile to fill, as in the library, also where the mean is 0.
            pixSetPixel(mg, j, i, sums.g[size_t(j)] / n);
            if (Depth == 32) {
                pixSetPixel(mr, j, i, sums.r[size_t(j)] / n);
                pixSetPixel(mb, j, i, sums.b[size_t(j)] / n);
            }
        }
    }
}
} // namespace

PaperTileMaps MakePaperTiles(PIX* pix, PIX* grey, PIX* erase, int tile, int thresh, int mincount) {
    const int d = pixGetDepth(pix), w = pixGetWidth(pix), h = pixGetHeight(pix);
    if ((d != 8 && d != 32) || tile < 4)
        return {};
    if (mincount > tile * tile)
        mincount = tile * tile / 3;
    bool erasing = false;
    if (erase) {
        l_int32 on = 0;
        Check(pixCountPixels(erase, &on, nullptr), "measure the paper");
        if (double(on) >= double(pixGetWidth(erase)) * pixGetHeight(erase))
            return {}; // nothing left to measure the paper on
        erasing = on > 0;
    }
    // Dark pixels and their neighbours within 3 pixels are no paper.
    PixPtr dark = Take(pixThresholdToBinary(grey, thresh), "measure the paper");
    dark = Take(pixDilateBrickDwa(nullptr, dark.get(), 7, 7), "measure the paper");
    const int wm = (w + tile - 1) / tile, hm = (h + tile - 1) / tile;
    const int nx = w / tile, ny = h / tile;
    PaperTileMaps maps;
    maps.g = Take(pixCreate(wm, hm, 8), "measure the paper");
    if (d == 32) {
        maps.r = Take(pixCreate(wm, hm, 8), "measure the paper");
        maps.b = Take(pixCreate(wm, hm, 8), "measure the paper");
        MeasureTiles<32>(pix, dark.get(), tile, mincount, maps.r.get(), maps.g.get(), maps.b.get());
    } else {
        MeasureTiles<8>(pix, dark.get(), tile, mincount, nullptr, maps.g.get(), nullptr);
    }
    // Tiles whose middle is to be erased are filled from their neighbours.
    if (erasing) {
        const l_uint32* data = pixGetData(erase);
        const int wpl = pixGetWpl(erase);
        for (int i = 0; i < ny; ++i) {
            const int y = i * tile + tile / 2;
            if (y >= pixGetHeight(erase))
                break;
            for (int j = 0; j < nx; ++j) {
                const int x = j * tile + tile / 2;
                if (x >= pixGetWidth(erase))
                    break;
                if (!GET_DATA_BIT(data + size_t(y) * wpl, x))
                    continue;
                for (PixPtr* m : {&maps.r, &maps.g, &maps.b})
                    if (*m)
                        pixSetPixel(m->get(), j, i, 0);
            }
        }
    }
    for (PixPtr* m : {&maps.r, &maps.g, &maps.b})
        if (*m && pixFillMapHoles(m->get(), nx, ny, L_FILL_BLACK) != 0)
            return {};
    if (erasing) {
        const float scale = float(1.0 / double(tile)); // the library's rounding
        PixPtr small = Take(pixScaleBySampling(erase, scale, scale), "measure the paper");
        for (PixPtr* m : {&maps.r, &maps.g, &maps.b})
            if (*m)
                Check(pixSmoothConnectedRegions(m->get(), small.get(), 2), "measure the paper");
    }
    for (PixPtr* m : {&maps.r, &maps.g, &maps.b})
        if (*m)
            pixCopyResolution(m->get(), pix);
    return maps;
}

} // namespace cleanup
