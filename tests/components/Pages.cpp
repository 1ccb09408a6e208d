/*
 * Makes small marked pages, writes and reads them through Leptonica, and finds where the marker
 * ended up. Both corner searches add up darkness per quarter and share one function to choose the
 * winner, so a QImage and a PIX give the same numbering. Paths are converted to the file system's
 * encoding before they reach Leptonica.
 */
#include "Pages.h"

#include <QFile>
#include <allheaders.h>
#include <array>
#include <gtest/gtest.h>

namespace pages {

std::string Native(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

imaging::PixPtr Marked(int w, int h, int depth, int xres, int yres) {
    imaging::PixPtr pix(pixCreate(w, h, depth));
    // At depth 1 a set bit is ink, the reverse of grey, where 0 is black. At 32 bits red, green
    // and blue fill the upper three bytes, so the ink is 32, 64, 128.
    const l_uint32 white = depth == 1 ? 0 : depth == 8 ? 255 : 0xffffff00;
    const l_uint32 ink = depth == 1 ? 1 : depth == 8 ? 0 : 0x20408000;
    pixSetAllArbitrary(pix.get(), white);
    BOX* marker = boxCreate(0, 0, w / 4, h / 4);
    // The line darkens both bottom quarters about equally and weighs less than the marker: on a 64
    // x 48 page it has 64 pixels against 192.
    BOX* line = boxCreate(0, h - 1, w, 1); // a thin line along the bottom edge
    pixSetInRectArbitrary(pix.get(), marker, ink);
    pixSetInRectArbitrary(pix.get(), line, ink);
    boxDestroy(&marker);
    boxDestroy(&line);
    pixSetResolution(pix.get(), xres, yres);
    return pix;
}

void Write(PIX* pix, const QString& path, int format) {
    const std::string native = Native(path);
    int rc = 1;
    if (format == IFF_JFIF_JPEG)
        rc = pixWriteJpeg(native.c_str(), pix, 90, 0);
    else if (L_FORMAT_IS_TIFF(format))
        rc = pixWriteTiff(native.c_str(), pix, format, "w");
    else
        rc = pixWrite(native.c_str(), pix, format);
    // The assertion leaves only this function; the calling test runs on unless it checks for a
    // fatal failure.
    ASSERT_EQ(rc, 0) << "writing " << native;
}

imaging::PixPtr Read(const QString& path, int page) {
    const std::string native = Native(path);
    l_int32 format = 0;
    findFileFormat(native.c_str(), &format);
    // The page number counts from 0 and matters for TIFF only; other formats ignore it. A file
    // that can't be read gives a null page.
    if (L_FORMAT_IS_TIFF(format))
        return imaging::PixPtr(pixReadTiff(native.c_str(), page));
    return imaging::PixPtr(pixRead(native.c_str()));
}

namespace {
int Darkest(const std::array<double, 4>& ink) {
    int best = 0;
    // The strict comparison lets the lower index win a tie, so an image without ink answers 0.
    for (int i = 1; i < 4; ++i)
        if (ink[i] > ink[best])
            best = i;
    return best;
}
} // namespace

int DarkCorner(const QImage& image, const QRect& content) {
    std::array<double, 4> ink{};
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    const QPoint mid = content.center();
    for (int y = content.top(); y <= content.bottom(); ++y) {
        const uchar* line = grey.constScanLine(y);
        for (int x = content.left(); x <= content.right(); ++x) {
            // The middle row and column count as bottom and right. The rectangle must lie inside
            // the image, as rows are read without a range check.
            const int q = y < mid.y() ? (x < mid.x() ? 0 : 1) : (x < mid.x() ? 3 : 2);
            ink[q] += 255 - line[x];
        }
    }
    return Darkest(ink);
}

int DarkCorner(PIX* pix) {
    // Colour tables go first and everything becomes 8-bit grey, so a 1-bit page's ink also reads
    // as 0 and the sum below works for each depth.
    imaging::PixPtr plain(pixRemoveColormap(pix, REMOVE_CMAP_TO_GRAYSCALE));
    imaging::PixPtr grey(pixConvertTo8(plain.get(), 0));
    const int w = pixGetWidth(grey.get()), h = pixGetHeight(grey.get());
    std::array<double, 4> ink{};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            l_uint32 v = 0;
            pixGetPixel(grey.get(), x, y, &v);
            const int q = y < h / 2 ? (x < w / 2 ? 0 : 1) : (x < w / 2 ? 3 : 2);
            ink[q] += 255 - double(v);
        }
    return Darkest(ink);
}

} // namespace pages
