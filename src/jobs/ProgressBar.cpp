#include "jobs/ProgressBar.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int Steps = 10000;
}

ProgressBar::ProgressBar(QWidget* parent) : QProgressBar(parent) {
    setRange(0, Steps);
    setTextVisible(false);
    Show();
}

void ProgressBar::SetMin(double min) {
    m_min = float(min);
    Show();
}

void ProgressBar::SetMax(double max) {
    m_max = float(max);
    Show();
}

void ProgressBar::SetValue(double value) {
    m_value = float(value);
    Show();
}

void ProgressBar::Show() {
    const double span = double(m_max) - double(m_min);
    double fraction = span > 0 ? (double(m_value) - m_min) / span : (m_value >= m_max ? 1.0 : 0.0);
    if (!std::isfinite(fraction))
        fraction = 0;
    const int steps = int(std::lround(std::clamp(fraction, 0.0, 1.0) * Steps));
    if (steps == value())
        return;
    // QProgressBar repaints at once on every visible step; a job moves the
    // bar far more often than a screen can show, so the paint waits for the
    // next round of window events like any other.
    const bool enabled = updatesEnabled();
    setUpdatesEnabled(false);
    setValue(steps);
    setUpdatesEnabled(enabled);
    update();
}
