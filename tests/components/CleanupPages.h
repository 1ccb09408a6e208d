#pragma once
#include "components/pagemaker/PageMaker.h"
#include "imaging/PixChecks.h"

#include <QImage>
#include <QString>
#include <string>

// Pages for the cleanup tests: text drawn by PageMaker, with holes, lines and
// specks added where a test needs them, handed over as Leptonica images.
namespace cleanuptest {

using cleanup::PixPtr;

// An A4-shaped text page at `dpi` (8-bit grey, white paper).
QImage TextPage(int dpi, double skewDegrees = 0, int textLines = 25, uint32_t seed = 1,
                bool blackBorder = false);
// A grey QImage as a Leptonica page: 1 bpp (thresholded) or 8 bpp, with its resolution.
PixPtr ToPix(const QImage& grey, bool bilevel, int dpi);
PixPtr Copy(PIX* pix);
long CountOn(PIX* pix);
// Dark pixels of any page (1 bpp as is, otherwise below 128) inside the rectangle.
long DarkIn(PIX* pix, int x, int y, int w, int h);
// Reads one page of a file (the first by default) or fails the test.
PixPtr Read(const QString& path, int page = 0);
std::string Native(const QString& path);
QByteArray Bytes(const QString& path);

} // namespace cleanuptest
