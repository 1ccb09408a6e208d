/*
 * Draws synthetic pages with Qt and stores them through Leptonica. DrawPage lays out skewed text,
 * then upright specks and border, taking its random choices from one seeded generator, so a spec
 * can be drawn again with the same words and specks. WritePage copies the finished image into a
 * Pix, reduces it to one bit where the format or the caller wants that, and picks the writer for
 * the format.
 */
#include "components/pagemaker/PageMaker.h"

#include "imaging/Pix.h"
#include "platform/SystemError.h"

#include <QPainter>
#include <QRandomGenerator>
#include <allheaders.h>
#include <memory>

namespace PageMaker {

namespace {
using imaging::PixPtr;

const char* Words[] = {"review", "index",  "page",   "scanned", "batch",  "image",   "operator", "quality",
                       "record", "rotate", "commit", "enhance", "border", "deskew",  "station",  "archive",
                       "letter", "the",    "of",     "and",     "to",     "invoice", "account",  "number"};

// Goes through 8-bit grey whatever the input format, then optionally down to one bit.
PixPtr ToPix(const QImage& page, bool bilevel) {
    QImage grey = page.convertToFormat(QImage::Format_Grayscale8);
    PixPtr pix(pixCreate(grey.width(), grey.height(), 8));
    if (!pix)
        throw SystemError(ErrorNumber::PathFileAccess, "cannot create page", "PageMaker");
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* src = grey.constScanLine(y);
        // Leptonica counts a row's length in 32-bit words and orders the bytes inside each word
        // its own way, so pixels go in through SET_DATA_BYTE; a plain row copy would swap them on
        // little-endian machines.
        l_uint32* line = pixGetData(pix.get()) + y * pixGetWpl(pix.get());
        for (int x = 0; x < grey.width(); ++x)
            SET_DATA_BYTE(line, x, src[x]);
    }
    if (!bilevel)
        return pix;
    // Grey values below 128 become black (1), the rest white (0).
    PixPtr bw(pixThresholdToBinary(pix.get(), 128));
    if (!bw)
        throw SystemError(ErrorNumber::PathFileAccess, "cannot binarise page", "PageMaker");
    return bw;
}
} // namespace

QImage DrawPage(const PageSpec& spec) {
    QImage page(spec.width, spec.height, QImage::Format_Grayscale8);
    page.fill(255);
    QRandomGenerator rng(spec.seed);
    QPainter p(&page);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    const double scale = spec.dpi / 300.0;
    // Moving the origin to the centre and back makes the page turn about its middle instead of its
    // top left corner.
    p.translate(spec.width / 2.0, spec.height / 2.0);
    p.rotate(spec.skewDegrees);
    p.translate(-spec.width / 2.0, -spec.height / 2.0);
    p.setPen(Qt::black);
    const int margin = int(spec.width * 0.1);
    int y = int(spec.height * 0.08);
    if (!spec.title.isEmpty()) {
        QFont f("DejaVu Sans");
        f.setPixelSize(int(70 * scale));
        f.setBold(true);
        p.setFont(f);
        p.drawText(margin, y + int(70 * scale), spec.title);
        y += int(130 * scale);
    }
    QFont body("DejaVu Serif");
    body.setPixelSize(std::max(6, int(34 * scale)));
    p.setFont(body);
    const int lineHeight = std::max(8, int(60 * scale));
    for (int line = 0; line < spec.textLines && y < spec.height - margin; ++line) {
        QString text;
        // Six to eleven words, the last one followed by a full stop.
        const int words = 6 + int(rng.bounded(6));
        for (int w = 0; w < words; ++w)
            text += QString(Words[rng.bounded(int(std::size(Words)))]) + (w + 1 < words ? " " : ".");
        y += lineHeight;
        p.drawText(margin, y, text);
    }
    // Specks and border are placed in page pixels and must not turn with the text.
    p.resetTransform();
    for (int i = 0; i < spec.specks; ++i) {
        const int s = 2 + int(rng.bounded(2));
        // The corner is at most width - 5, so even a 3-pixel speck stays inside the page.
        p.fillRect(int(rng.bounded(spec.width - 4)), int(rng.bounded(spec.height - 4)), s, s, Qt::black);
    }
    if (spec.blackBorder) {
        // A fortieth of the width, 62 pixels at 2480, but not under 4.
        const int b = std::max(4, spec.width / 40);
        p.fillRect(0, 0, spec.width, b, Qt::black);
        p.fillRect(0, spec.height - b, spec.width, b, Qt::black);
        p.fillRect(0, 0, b, spec.height, Qt::black);
        p.fillRect(spec.width - b, 0, b, spec.height, Qt::black);
    }
    p.end();
    return page;
}

void WritePage(const QImage& page, const std::string& path, Format format, int dpi, bool bilevel) {
    // G4 and PNM are one bit whatever the caller asks, JPEG is always grey, and the other formats
    // follow bilevel.
    const bool oneBit =
        format == Format::TiffG4 || format == Format::Pnm || (bilevel && format != Format::Jpeg);
    PixPtr pix = ToPix(page, oneBit);
    pixSetResolution(pix.get(), dpi, dpi);
    // Starts as a failure, so a format value without a case ends in the exception below.
    int rc = 1;
    switch (format) {
    case Format::TiffG4:
        rc = pixWriteTiff(path.c_str(), pix.get(), IFF_TIFF_G4, "w");
        break;
    case Format::TiffLzw:
        rc = pixWriteTiff(path.c_str(), pix.get(), IFF_TIFF_LZW, "w");
        break;
    case Format::TiffUncompressed:
        rc = pixWriteTiff(path.c_str(), pix.get(), IFF_TIFF, "w");
        break;
    case Format::Png:
        rc = pixWrite(path.c_str(), pix.get(), IFF_PNG);
        break;
    case Format::Jpeg:
        rc = pixWriteJpeg(path.c_str(), pix.get(), 90, 0);
        break;
    case Format::Bmp:
        rc = pixWrite(path.c_str(), pix.get(), IFF_BMP);
        break;
    case Format::Pnm:
        rc = pixWrite(path.c_str(), pix.get(), IFF_PNM);
        break;
    }
    if (rc != 0)
        throw SystemError(ErrorNumber::PathFileAccess, "cannot write page " + path, "PageMaker");
}

} // namespace PageMaker
