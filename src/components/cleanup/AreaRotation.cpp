#include "components/cleanup/AreaRotation.h"

#include <allheaders.h>
#include <cmath>
#include <vector>

namespace cleanup {

namespace {
// Below this (radians) the library returns the page as it is.
constexpr float LeastTurn = 0.001f;

// Red and blue of a pixel in two 16-bit lanes of one word, green apart: a
// weighted sum of four pixels (weights adding up to 256) fits each lane.
inline l_uint32 RedBlue(l_uint32 p) {
    return (p >> 8) & 0x00ff00ff;
}
inline l_uint32 Green(l_uint32 p) {
    return (p >> L_GREEN_SHIFT) & 0xff;
}

template <int Depth>
void Turn(const l_uint32* datas, int wpls, l_uint32* datad, int wpld, int w, int h, float sina, float cosa) {
    const int xcen = w / 2, ycen = h / 2, wm2 = w - 2, hm2 = h - 2;
    // Where each pixel comes from, in sixteenths of a pixel, by the library's
    // float arithmetic step for step, so that every pixel lands where it
    // lands there. The products along a row are the same on every row.
    std::vector<float> alongX(static_cast<size_t>(w)), alongY(static_cast<size_t>(w));
    for (int j = 0; j < w; ++j) {
        const int xdif = xcen - j;
        alongX[size_t(j)] = float(-xdif) * cosa;
        alongY[size_t(j)] = float(xdif) * sina;
    }
    std::vector<int> xs(static_cast<size_t>(w)), ys(static_cast<size_t>(w));
    for (int i = 0; i < h; ++i) {
        const int ydif = ycen - i;
        const float rowX = float(ydif) * sina, rowY = float(-ydif) * cosa;
        for (int j = 0; j < w; ++j) {
            xs[size_t(j)] = int(alongX[size_t(j)] - rowX);
            ys[size_t(j)] = int(rowY + alongY[size_t(j)]);
        }
        l_uint32* lined = datad + size_t(i) * wpld;
        for (int j = 0; j < w; ++j) {
            const int xpm = xs[size_t(j)], ypm = ys[size_t(j)];
            const int xp = xcen + (xpm >> 4), yp = ycen + (ypm >> 4);
            const l_uint32 xf = l_uint32(xpm & 0x0f), yf = l_uint32(ypm & 0x0f);
            const bool inside = xp >= 0 && yp >= 0 && xp <= wm2 && yp <= hm2;
            const l_uint32 w00 = (16 - xf) * (16 - yf), w10 = xf * (16 - yf), w01 = (16 - xf) * yf,
                           w11 = xf * yf;
            if constexpr (Depth == 32) {
                if (!inside) {
                    lined[j] = 0xffffff00;
                    continue;
                }
                const l_uint32* lines = datas + size_t(yp) * wpls + xp;
                const l_uint32 a = lines[0], b = lines[1], c = lines[wpls], d = lines[wpls + 1];
                const l_uint32 rb =
                    w00 * RedBlue(a) + w10 * RedBlue(b) + w01 * RedBlue(c) + w11 * RedBlue(d) + 0x00800080;
                const l_uint32 g = w00 * Green(a) + w10 * Green(b) + w01 * Green(c) + w11 * Green(d) + 128;
                lined[j] = ((rb >> 8) & 0x00ff00ff) << 8 | (g >> 8) << L_GREEN_SHIFT;
            } else {
                if (!inside) {
                    SET_DATA_BYTE(lined, j, 255);
                    continue;
                }
                const l_uint32* lines = datas + size_t(yp) * wpls;
                const l_uint32 v = w00 * GET_DATA_BYTE(lines, xp) + w10 * GET_DATA_BYTE(lines, xp + 1) +
                                   w01 * GET_DATA_BYTE(lines + wpls, xp) +
                                   w11 * GET_DATA_BYTE(lines + wpls, xp + 1) + 128;
                SET_DATA_BYTE(lined, j, v >> 8);
            }
        }
    }
}
} // namespace

PixPtr RotateAreaMapped(PIX* pix, float radians) {
    const int d = pixGetDepth(pix);
    if ((d != 8 && d != 32) || pixGetColormap(pix))
        Fail(EngineError::InvalidArgument, "cannot turn the page: it is neither grey nor colour");
    if (std::fabs(radians) < LeastTurn)
        return Take(pixCopy(nullptr, pix), "turn the page");
    const int w = pixGetWidth(pix), h = pixGetHeight(pix);
    // Grey rows end in padding that later steps may read: it starts out 0.
    PixPtr out = Take(d == 32 ? pixCreateTemplateNoInit(pix) : pixCreateTemplate(pix), "turn the page");
    // The library's factors: double sine and cosine, stored as float.
    const float sina = float(16.0 * std::sin(double(radians)));
    const float cosa = float(16.0 * std::cos(double(radians)));
    if (d == 32)
        Turn<32>(pixGetData(pix), pixGetWpl(pix), pixGetData(out.get()), pixGetWpl(out.get()), w, h, sina,
                 cosa);
    else
        Turn<8>(pixGetData(pix), pixGetWpl(pix), pixGetData(out.get()), pixGetWpl(out.get()), w, h, sina,
                cosa);
    return out;
}

} // namespace cleanup
