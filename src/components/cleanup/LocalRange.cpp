#include "components/cleanup/LocalRange.h"

#include <algorithm>
#include <allheaders.h>
#include <array>
#include <vector>

namespace cleanup {

PixPtr LocalRange3x3(PIX* grey) {
    if (pixGetDepth(grey) != 8 || pixGetColormap(grey))
        Fail(EngineError::InvalidArgument, "cannot examine the page: it is not grey");
    const int w = pixGetWidth(grey), h = pixGetHeight(grey), wpl = pixGetWpl(grey);
    PixPtr out = Take(pixCreateTemplate(grey), "examine the page");
    const int wplo = pixGetWpl(out.get());
    const l_uint32* data = pixGetData(grey);
    l_uint32* outData = pixGetData(out.get());
    // Three rows as bytes; above the first row lies the last, as in tiles.
    std::array<std::vector<uint8_t>, 3> rows;
    for (auto& r : rows)
        r.resize(size_t(w));
    auto load = [&](std::vector<uint8_t>& r, int y) {
        const l_uint32* line = data + size_t((y + h) % h) * wpl;
        for (int x = 0; x < w; ++x)
            r[size_t(x)] = uint8_t(GET_DATA_BYTE(line, x));
    };
    std::vector<uint8_t> high(static_cast<size_t>(w)), low(static_cast<size_t>(w));
    load(rows[0], -1);
    load(rows[1], 0);
    for (int y = 0; y < h; ++y) {
        load(rows[2], y + 1);
        for (int x = 0; x < w; ++x) {
            const uint8_t a = rows[0][size_t(x)], b = rows[1][size_t(x)], c = rows[2][size_t(x)];
            high[size_t(x)] = std::max({a, b, c});
            low[size_t(x)] = std::min({a, b, c});
        }
        l_uint32* line = outData + size_t(y) * wplo;
        for (int x = 0; x < w; ++x) {
            const size_t l = size_t((x - 1 + w) % w), r = size_t((x + 1) % w);
            const int top = std::max({high[l], high[size_t(x)], high[r]});
            const int bottom = std::min({low[l], low[size_t(x)], low[r]});
            SET_DATA_BYTE(line, x, l_uint32(top - bottom));
        }
        std::rotate(rows.begin(), rows.begin() + 1, rows.end());
    }
    return out;
}

} // namespace cleanup
