#pragma once
class Events;

// Time of day with fractions and the program's waits, injectable so that
// tests never sleep.
class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since midnight, with fractions.
    virtual double Timer() = 0;
    // Waits the given seconds, yielding to window events all the while.
    virtual void Wait(double seconds, Events& events) = 0;
    // Waits until Timer() has reached `until` (taking midnight into account).
    void WaitUntil(double until, Events& events);
};

class SystemClock : public Clock {
public:
    double Timer() override;
    void Wait(double seconds, Events& events) override;
};

// A clock that only moves when told, or by Step seconds at each reading.
class FakeClock : public Clock {
public:
    double Timer() override {
        double t = Now;
        Now += Step;
        return t;
    }
    void Wait(double seconds, Events& events) override;
    double Now = 36000.0; // ten in the morning
    double Step = 0.0;
    double Waited = 0.0;
};
