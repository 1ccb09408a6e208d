#pragma once
#include <functional>

// "Process pending window events" and the hourglass pointer. Loops yield
// through here, so the program stays responsive and tests stay
// deterministic: a test can press Cancel or Pause from inside a yield.
class Events {
public:
    virtual ~Events() = default;
    virtual void YieldEvents() = 0;
    virtual void SetBusyCursor(bool busy) = 0;
};

class QtEvents : public Events {
public:
    void YieldEvents() override;
    void SetBusyCursor(bool busy) override;

private:
    int m_busyDepth = 0;
};

// Counts yields and runs an optional hook at each one; never touches the
// pointer. Also delivers queued Qt events so offscreen widgets behave.
class ScriptedEvents : public Events {
public:
    void YieldEvents() override;
    void SetBusyCursor(bool busy) override { busy ? ++BusyCalls : ++UnbusyCalls; }

    std::function<void(long yieldNumber)> OnYield;
    long Yields = 0;
    int BusyCalls = 0;
    int UnbusyCalls = 0;
    bool ProcessQtEvents = true;
};
