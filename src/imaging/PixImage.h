#pragma once
#include <QImage>

struct Pix;
typedef struct Pix PIX;

namespace imaging {

// Converts a 1, 8 or 32 bpp image without colormap into a QImage: 1 bpp as
// Format_Mono (black ink on white), 8 bpp as Format_Grayscale8, 32 bpp as Format_RGB32.
QImage ToQImage(PIX* pix);

} // namespace imaging
