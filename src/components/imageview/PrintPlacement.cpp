/*
 * Places a page on the printable area: at real size from the top left, shrunk only if too large,
 * or fitted and centred when the resolution is unknown.
 */
#include "components/imageview/PrintPlacement.h"

QRectF PrintPlacement(QSize pixels, int xres, int yres, const QRectF& printable, int printerDpi) {
    if (pixels.isEmpty() || printable.isEmpty())
        return {};
    if (xres <= 0 || yres <= 0) {
        QSizeF size(pixels);
        size.scale(printable.size(), Qt::KeepAspectRatio);
        QRectF placed(QPointF(), size);
        placed.moveCenter(printable.center());
        return placed;
    }
    // 1700 pixels at 200 dpi become 5100 on a 600 dpi printer.
    QSizeF size(pixels.width() * double(printerDpi) / xres, pixels.height() * double(printerDpi) / yres);
    if (size.width() > printable.width() || size.height() > printable.height())
        size.scale(printable.size(), Qt::KeepAspectRatio);
    return QRectF(printable.topLeft(), size);
}
