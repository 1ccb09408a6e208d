/*
 * Copies a Leptonica image row by row into a newly allocated QImage, choosing the format by depth.
 * A null or colormapped image, another depth or a failed allocation gives a null QImage.
 */
#include "imaging/PixImage.h"

#include <QtEndian>
#include <algorithm>
#include <allheaders.h>

namespace imaging {

QImage ToQImage(PIX* pix) {
    if (!pix || pixGetColormap(pix))
        return {};
    const int w = pixGetWidth(pix), h = pixGetHeight(pix), d = pixGetDepth(pix);
    const int wpl = pixGetWpl(pix);
    const l_uint32* data = pixGetData(pix);
    QImage image;
    if (d == 1) {
        image = QImage(w, h, QImage::Format_Mono);
        image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    } else if (d == 8) {
        image = QImage(w, h, QImage::Format_Grayscale8);
    } else if (d == 32) {
        image = QImage(w, h, QImage::Format_RGB32);
    } else {
        return {};
    }
    if (image.isNull())
        return {};
    for (int y = 0; y < h; ++y) {
        // wpl counts 32-bit words, not bytes, so it steps a word pointer directly.
        const l_uint32* src = data + size_t(y) * wpl;
        if (d == 32) {
            // Leptonica keeps red in the top byte and the spare byte lowest: 0x11223344 becomes
            // 0xff112233.
            auto* dst = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < w; ++x)
                dst[x] = 0xff000000u | (src[x] >> 8);
        } else {
            // Words hold their pixels from the most significant byte down:
            // stored big-endian they read as a plain byte row (1 bpp MSB first).
            auto* dst = reinterpret_cast<quint32*>(image.scanLine(y));
            // The smaller row length bounds the copy, so neither buffer is overrun if the paddings
            // differ.
            const int words = std::min<int>(wpl, image.bytesPerLine() / 4);
            for (int i = 0; i < words; ++i)
                dst[i] = qToBigEndian<quint32>(src[i]);
        }
    }
    return image;
}

} // namespace imaging
