#pragma once
#include <string>

struct Pix;
typedef struct Pix PIX;

namespace imageview {

// Turns an image file clockwise by quarter turns (0..3) in place. The new
// picture is written beside the file and renamed over it, so the file is
// either the old picture or the whole new one. Format, compression, bit depth,
// colormap and every page of a multi-page TIFF are kept; the resolution is
// swapped on quarter turns; JPEG goes through TurnJpeg. Nothing is written
// for 0 turns. Throws SystemError: 70 for a read-only file, the file error
// numbers for failing file calls, 4453 for a picture it cannot read or write.
// shown, when given, is the file's first page as decoded for showing, whole
// and unchanged since: a file of that one bilevel page is then not decoded a
// second time.
void SaveTurned(const std::string& path, int quarterTurns, PIX* shown = nullptr);

} // namespace imageview
