/*
 * Stateless arithmetic for zooming: one function picks the nearest percent step beyond the current
 * zoom, the other turns a fixed page point into scroll offsets.
 */
#include "review/ZoomSteps.h"

#include <QSize>
#include <algorithm>
#include <cmath>

namespace ZoomSteps {

// Entries that are not plain positive numbers are skipped. With 50, 100 and 200 at 99.7 percent,
// up gives 200 and down gives 50.
std::optional<int> Next(const QStringList& entries, double percent, int direction) {
    std::optional<int> best;
    for (const QString& entry : entries) {
        bool ok = false;
        const int step = entry.toInt(&ok);
        if (!ok || step <= 0)
            continue;
        // A step within half a percent is the one in force, not the next.
        if (direction > 0 && step > percent + 0.5 && (!best || step < *best))
            best = step;
        if (direction < 0 && step < percent - 0.5 && (!best || step > *best))
            best = step;
    }
    return best;
}

QPoint OffsetsFor(QPointF fraction, QPoint viewportPos, QSize content, QSize viewport) {
    auto axis = [](double f, int pos, int length, int room) {
        if (length <= room)
            return 0;
        // Fraction 0.5 of a 2000 long page at position 300 gives 700; in an 800 long viewport the
        // limit is 1200.
        return std::clamp(int(std::lround(f * length - pos)), 0, length - room);
    };
    return {axis(fraction.x(), viewportPos.x(), content.width(), viewport.width()),
            axis(fraction.y(), viewportPos.y(), content.height(), viewport.height())};
}

} // namespace ZoomSteps
