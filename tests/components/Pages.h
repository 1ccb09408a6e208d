#pragma once
#include "imaging/Pix.h"

#include <QImage>
#include <QString>
#include <string>

// Small test pages with a dark marker block in the top-left corner, so that
// a turn shows where the marker went.
namespace pages {

// A page of w x h at depth 1, 8 or 32 with the marker (a quarter of each side)
// in the top-left corner and a thin frame line elsewhere.
imaging::PixPtr Marked(int w, int h, int depth, int xres = 300, int yres = 300);
// Writes pix with a Leptonica format (IFF_...). Fails the test on error.
void Write(PIX* pix, const QString& path, int format);
imaging::PixPtr Read(const QString& path, int page = 0);
std::string Native(const QString& path);

// The corner of `image` inside `content` whose quarter is darkest: 0 top-left,
// 1 top-right, 2 bottom-right, 3 bottom-left (clockwise, as turns go).
int DarkCorner(const QImage& image, const QRect& content);
// The same for a page read back with Leptonica.
int DarkCorner(PIX* pix);

} // namespace pages
