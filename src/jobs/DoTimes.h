#pragma once
#include <QString>
#include <array>
#include <cstdint>

// The timing state of one progress dialog: empty when a job starts.
struct TimingState {
    int32_t LastTick = 0; // whole seconds since midnight of the previous update; 0: none yet
    std::array<int32_t, 11> TimeSamples{};
    int16_t SampleCount = 0; // slot for the next sample
    int32_t AverageSeconds = 0;
};

struct TimesText {
    QString TimeTook; // for lblTimeTook
    QString EstTime;  // for lblEstTime
};

// One update of the time estimate: `now` is the time of day in seconds (with
// fractions), `max` and `value` the progress bar's. The average is renewed at
// every eleventh call from the eleven samples plus the previous average, so it
// settles at about eleven tenths of the true time per record.
TimesText DoTimes(TimingState& state, double now, double max, double value);
