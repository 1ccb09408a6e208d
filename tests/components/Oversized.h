#pragma once
#include <QByteArray>

// Small pictures whose headers claim far more pixels than they hold: the
// input of a crafted file, made by writing a small page and changing the
// size its header gives.
namespace oversized {

// A picture of Leptonica format `format` (JPEG, PNG, GIF, BMP or any TIFF)
// claiming w x h pixels; for a TIFF, `pages` pages of which only the last
// makes the claim.
QByteArray Claiming(int format, int w, int h, int pages = 1);

} // namespace oversized
