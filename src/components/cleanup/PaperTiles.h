#pragma once
#include "imaging/PixChecks.h"

// The colour of the paper in tiles, as the image library's background maps
// (pixGetBackgroundRGBMap, pixGetBackgroundGrayMap) give it, pixel for pixel:
// the mean of the pixels of each tile that are neither dark nor within 3
// pixels of dark, tiles under the erase mask and tiles with too little paper
// filled from their neighbours, each erased region smoothed. The library reads
// every pixel through a bit test of its own; this reads the page a row at a
// time, which on a colour page is several times faster.
namespace cleanup {

struct PaperTileMaps {
    PixPtr r, g, b; // g alone on grey pages; all null when there is no map
};

// `pix` 8 or 32 bpp, `grey` its grey (the page itself when 8 bpp), `erase` a
// 1 bpp mask of the page's size or null. No map when the mask covers the
// whole page or no tile has enough paper.
PaperTileMaps MakePaperTiles(PIX* pix, PIX* grey, PIX* erase, int tile, int thresh, int mincount);

} // namespace cleanup
