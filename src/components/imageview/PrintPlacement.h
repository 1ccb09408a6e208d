#pragma once
#include <QRectF>
#include <QSize>

// Where a page lands on paper, in printer pixels. A page that knows its
// resolution prints at its own size from the top-left of the printable area
// (scaled down, aspect kept, when larger); one that does not is fitted to the
// printable area, centred, aspect kept.
QRectF PrintPlacement(QSize pixels, int xres, int yres, const QRectF& printable, int printerDpi);
