/*
 * Ties a window's lifetime and stacking to an owner through a signal and the native window
 * handles.
 */
#include "jobs/OwnedWindow.h"

#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace OwnedWindow {

void DeleteWith(QWidget& window, QWidget* owner) {
    if (!owner)
        return;
    // The QPointer turns null if the window goes first, and the delete then does nothing.
    QObject::connect(owner, &QObject::destroyed, [w = QPointer<QWidget>(&window)] { delete w.data(); });
}

void StayWith(QWidget& window, QWidget* owner) {
    QWindow* ownerHandle = owner ? owner->window()->windowHandle() : nullptr;
    // With no handle on either side there is no link to set or clear, so no native window is
    // created.
    if (!ownerHandle && !window.windowHandle())
        return;
    window.winId(); // the native window, so that it can be told its owner
    if (QWindow* handle = window.windowHandle())
        handle->setTransientParent(ownerHandle);
}

bool StaysWith(const QWidget& window, const QWidget* owner) {
    const QWindow* handle = window.windowHandle();
    const QWindow* ownerHandle = owner ? owner->window()->windowHandle() : nullptr;
    return handle && ownerHandle && handle->transientParent() == ownerHandle;
}

} // namespace OwnedWindow
