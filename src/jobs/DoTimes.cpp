/*
 * Turns successive progress updates into two display texts, the elapsed time and the time left.
 * Each call files the whole seconds since the previous call as a sample in the caller's
 * TimingState, and the average of those samples times the remaining bar distance gives the
 * estimate.
 */
#include "jobs/DoTimes.h"

#include "platform/Numbers.h"

#include <QCoreApplication>

#include <cmath>

namespace {
// Seconds between two times of day, across midnight as well.
double Since(double now, int32_t tick) {
    // Across midnight, 5 - 86395 gives -86390, and a day added makes 10. A small negative such as
    // 99.6 - 100, from a tick rounded up, stays.
    double elapsed = now - tick;
    if (elapsed < -43200)
        elapsed += 86400;
    return elapsed;
}
} // namespace

TimesText DoTimes(TimingState& s, double now, double max, double value) {
    if (s.LastTick == 0)
        s.LastTick = int32_t(RoundHalfEven(now));
    const double took = RoundHalfEven(Since(now, s.LastTick));
    s.TimeSamples[size_t(s.SampleCount)] = int32_t(took);
    if (s.SampleCount < 10) {
        ++s.SampleCount;
    } else {
        // With ten-second samples and a previous average of 10, 120 / 11 rounds to 11; the next
        // round, 121 / 11, stays at 11.
        double sum = s.AverageSeconds;
        for (int32_t sample : s.TimeSamples)
            sum += sample;
        s.AverageSeconds = int32_t(RoundHalfEven(sum / 11.0));
        s.SampleCount = 0;
    }

    // An average of 11 with 400 to go is 4400 seconds, shown as 01:13:20.
    const double left = double(s.AverageSeconds) * (max - value);
    const double hours = std::trunc(left / 3600);
    const double rest = left - 3600 * hours;
    const double minutes = std::trunc(rest / 60);
    const double seconds = rest - 60 * minutes;

    TimesText out;
    out.TimeTook = s.AverageSeconds != 0
                       ? QCoreApplication::translate("DoTimes", "Last image took %1 seconds")
                             .arg(FormatNumber(took, "0"))
                       : QCoreApplication::translate("DoTimes", "Last image took <1 seconds");
    out.EstTime =
        QCoreApplication::translate("DoTimes", "Estimated time to complete is %1")
            .arg(FormatNumber(hours, "00:") + FormatNumber(minutes, "00:") + FormatNumber(seconds, "00"));
    s.LastTick = int32_t(RoundHalfEven(now));
    if (s.LastTick == 0)
        s.LastTick = 86400; // midnight itself must not read as "no update yet"
    return out;
}
