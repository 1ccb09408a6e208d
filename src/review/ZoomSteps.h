#pragma once
#include <QPoint>
#include <QPointF>
#include <QSize>
#include <QStringList>
#include <optional>

// Zooming by key and mouse: through the percent steps of the zoom list, and
// around a point of the view that stays where it is.
namespace ZoomSteps {

// The next percent step of the zoom list's entries (their numbers, in any
// order) from `percent` in `direction` (+1 larger, -1 smaller), or nothing
// at the end of the list.
std::optional<int> Next(const QStringList& entries, double percent, int direction);

// Scroll offsets that keep the page point at `fraction` of the drawn page
// under `viewportPos` once the page is drawn `content` large in a viewport
// of size `viewport` (a page smaller than the viewport is centred: offset 0).
QPoint OffsetsFor(QPointF fraction, QPoint viewportPos, QSize content, QSize viewport);

} // namespace ZoomSteps
