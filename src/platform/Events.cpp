#include "platform/Events.h"

#include <QApplication>
#include <QCursor>

void QtEvents::YieldEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void QtEvents::SetBusyCursor(bool busy) {
    // The pointer is one shared state: a nested command must not restore it
    // early, and a stray "not busy" must not pop someone else's cursor.
    if (busy) {
        if (m_busyDepth++ == 0)
            QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (m_busyDepth > 0 && --m_busyDepth == 0) {
        QApplication::restoreOverrideCursor();
    }
}

void ScriptedEvents::YieldEvents() {
    ++Yields;
    if (ProcessQtEvents)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (OnYield)
        OnYield(Yields);
}
