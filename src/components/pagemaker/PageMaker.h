#pragma once
#include <QImage>
#include <QString>
#include <cstdint>
#include <string>

// Draws scanned-looking pages (text lines, specks, a black border, a known
// skew) and writes them in the formats the station handles. Used by the
// sample batch, the tests' fixtures and the benchmarks.
namespace PageMaker {

struct PageSpec {
    int width = 2480;
    int height = 3508;
    int dpi = 300;
    double skewDegrees = 0; // clockwise
    int textLines = 40;     // 0 for a blank page
    bool blackBorder = false;
    int specks = 0; // isolated 2-3 pixel specks
    uint32_t seed = 1;
    QString title; // a heading drawn large at the top
};

enum class Format { TiffG4, TiffLzw, TiffUncompressed, Png, Jpeg, Bmp, Pnm };

// An 8-bit grey page (white paper, black ink).
QImage DrawPage(const PageSpec& spec);
// Writes the page; bilevel for G4 and PNM, grey otherwise. Throws SystemError on failure.
void WritePage(const QImage& page, const std::string& path, Format format, int dpi = 300,
               bool bilevel = true);

} // namespace PageMaker
