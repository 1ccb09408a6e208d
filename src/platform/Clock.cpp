/*
 * Measures waits by the time of day, which falls back to zero at midnight, and processes events
 * while waiting. WaitUntil turns a deadline into a duration for the clock's own Wait.
 */
#include "platform/Clock.h"

#include "platform/Events.h"

#include <QThread>
#include <QTime>

void Clock::WaitUntil(double until, Events& events) {
    double now = Timer();
    double remaining = until - now;
    // At 86390 with a deadline of 5, the difference of -86385 becomes 15 seconds. A small negative
    // difference is a deadline just missed, and nothing is waited.
    if (remaining < -43200)
        remaining += 86400; // the start was before midnight
    if (remaining > 0)
        Wait(remaining, events);
}

double SystemClock::Timer() {
    return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
}

void SystemClock::Wait(double seconds, Events& events) {
    const double start = Timer();
    for (;;) {
        events.YieldEvents();
        double elapsed = Timer() - start;
        // Started at 86399.5 and read at 0.5, the difference of -86399 becomes 1 second.
        if (elapsed < 0)
            elapsed += 86400;
        if (elapsed >= seconds)
            return;
        QThread::msleep(10);
    }
}

void FakeClock::Wait(double seconds, Events& events) {
    events.YieldEvents();
    // Time jumps ahead at once, after a single yield.
    Now += seconds;
    Waited += seconds;
}
