/*
 * Helpers that draw test pages, turn them into Leptonica images and measure or read back the
 * results. TextPage output goes through ToPix, and CountOn and DarkIn then count black pixels.
 */
#include "CleanupPages.h"

#include <QFile>
#include <allheaders.h>
#include <gtest/gtest.h>

namespace cleanuptest {

QImage TextPage(int dpi, double skewDegrees, int textLines, uint32_t seed, bool blackBorder) {
    PageMaker::PageSpec spec;
    spec.dpi = dpi;
    // Multiplying before dividing matters in integer arithmetic: at 200 dpi this gives 1653,
    // whereas 200 / 300 first would give 0.
    spec.width = 2480 * dpi / 300;
    spec.height = 3508 * dpi / 300;
    spec.skewDegrees = skewDegrees;
    spec.textLines = textLines;
    spec.seed = seed;
    spec.blackBorder = blackBorder;
    return PageMaker::DrawPage(spec);
}

PixPtr ToPix(const QImage& image, bool bilevel, int dpi) {
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    PixPtr pix(pixCreate(grey.width(), grey.height(), 8));
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* src = grey.constScanLine(y);
        l_uint32* line = pixGetData(pix.get()) + y * pixGetWpl(pix.get());
        // The macro handles Leptonica's byte order within 32-bit words; a plain row copy would
        // scramble pixels on little-endian machines.
        for (int x = 0; x < grey.width(); ++x)
            SET_DATA_BYTE(line, x, src[x]);
    }
    // Values below 128 become 1, meaning black.
    if (bilevel)
        pix.reset(pixThresholdToBinary(pix.get(), 128));
    pixSetResolution(pix.get(), dpi, dpi);
    return pix;
}

PixPtr Copy(PIX* pix) {
    return PixPtr(pixCopy(nullptr, pix));
}

long CountOn(PIX* pix) {
    l_int32 n = 0;
    // Needs a 1 bpp image; for other depths the call fails and the count is 0.
    pixCountPixels(pix, &n, nullptr);
    return n;
}

long DarkIn(PIX* pix, int x, int y, int w, int h) {
    BOX* box = boxCreate(x, y, w, h);
    PixPtr part(pixClipRectangle(pix, box, nullptr));
    boxDestroy(&box);
    // A box wholly outside the image clips to nothing and counts as no ink.
    if (!part)
        return 0;
    PixPtr ink(pixGetDepth(part.get()) == 1 ? pixClone(part.get()) : pixConvertTo1(part.get(), 128));
    return CountOn(ink.get());
}

std::string Native(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

PixPtr Read(const QString& path, int page) {
    const std::string native = Native(path);
    l_int32 format = IFF_UNKNOWN;
    findFileFormat(native.c_str(), &format);
    // The page number is zero-based and ignored for formats other than TIFF.
    PixPtr pix(L_FORMAT_IS_TIFF(format) ? pixReadTiff(native.c_str(), page) : pixRead(native.c_str()));
    EXPECT_TRUE(pix) << "cannot read " << native;
    return pix;
}

QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace cleanuptest
