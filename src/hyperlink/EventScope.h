#pragma once
#include "support/modDebugLog.h"

#include <QString>

// Names the running control routine in the error report's event line. A
// routine that runs inside another (fitting while properties are read) hands
// the name back when it ends, so a later report names the outer routine.
class EventScope {
public:
    explicit EventScope(const char* name) : m_outer(modDebugLog::CurrentEvent), m_nested(Depth() > 0) {
        ++Depth();
        modDebugLog::CurrentEvent = QString::fromLatin1(name);
    }
    ~EventScope() {
        --Depth();
        if (m_nested)
            modDebugLog::CurrentEvent = m_outer;
    }
    EventScope(const EventScope&) = delete;
    EventScope& operator=(const EventScope&) = delete;

private:
    static int& Depth() {
        static int depth = 0;
        return depth;
    }
    QString m_outer;
    bool m_nested;
};
