#pragma once
#include "imaging/Pix.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <cstddef>
#include <string>
#include <vector>

// The page as the image view keeps it for drawing, and the pure steps that
// turn it into pixels on screen. No widget here, so it can be tested and
// measured on its own.
namespace imageview {

// The decoded page kept for drawing is at most this large; a larger page is
// kept as a reduced copy.
constexpr size_t KeepBudget = size_t(64) << 20;

struct DisplayPage {
    imaging::PixPtr pix; // 1, 8 or 32 bpp, no colormap, no alpha
    QSize full;          // the page's own pixel size
    QSize size;          // the size of pix
    double kept = 1.0;   // pix width / full width (1 unless reduced)
};

// Decodes the first page of an image file for showing. Throws SystemError:
// 4453 when the file is not a picture it can decode (directories, empty,
// truncated or corrupt files, unknown compressions, pages beyond the pixel
// limit); the file error numbers when the file cannot be reached.
DisplayPage DecodeForDisplay(const std::string& path);
// The same for a file's bytes read already; `path` names it in errors.
DisplayPage DecodeForDisplay(const std::vector<uint8_t>& bytes, const std::string& path);

// Degrees to clockwise quarter turns (0..3), to the nearest quarter; 1 is 0.
int QuarterTurns(int degrees);

// A rectangle in the turned page's coordinates as a rectangle of the
// unturned page (width w, height h) that holds the same pixels.
QRect TurnedToPage(const QRect& turned, int quarterTurns, int w, int h);

// Reduces a page by `scale` (0 < scale < 1): bilevel pages become
// anti-aliased grey (scale-to-gray), grey and colour pages are smoothed.
// Unless `exact`, a bilevel page may come out between 0.83 and 2 times the
// size asked for, at a whole reduction, for the painter to finish.
imaging::PixPtr Reduce(PIX* pix, double scale, bool exact = true);

// The pixels of `turned` (a rectangle of the page after turning, in page
// pixels) for drawing at `scale` display pixels per page pixel. Below scale
// 1 the part is reduced (Reduce, not exact): draw it smoothed into the
// rectangle at scale. At 1 and above it is at page resolution: draw it
// enlarged without smoothing. Returns a null image for an empty rectangle.
QImage RenderPart(PIX* page, const QRect& turned, int quarterTurns, double scale);

} // namespace imageview
