/*
 * Offers two ways to learn the state of Num Lock: deducing it from a keypad key that was pressed,
 * and creating an object that reports it. The X11 version is preferred when usable, with the
 * keypad version as the fallback.
 */
#include "platform/NumLock.h"

#include "platform/KeypadNumLock.h"
#include "platform/XkbNumLock.h"

#include <QGuiApplication>

std::optional<bool> NumLockFromKeypadKey(int key, Qt::KeyboardModifiers modifiers) {
    if (!(modifiers & Qt::KeypadModifier))
        return std::nullopt;
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || key == Qt::Key_Period || key == Qt::Key_Comma)
        return true;
    switch (key) {
    case Qt::Key_Insert:
    case Qt::Key_Delete:
    case Qt::Key_End:
    case Qt::Key_Down:
    case Qt::Key_PageDown:
    case Qt::Key_Left:
    case Qt::Key_Clear:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_Up:
    case Qt::Key_PageUp:
        return false;
    default:
        // Keys such as Enter or plus are the same in both states and therefore prove nothing.
        return std::nullopt;
    }
}

std::unique_ptr<NumLockState> MakeNumLockState() {
#if QT_CONFIG(xcb)
    if (QGuiApplication::platformName() == "xcb") {
        // The server the toolkit talks to, even when it was not named by $DISPLAY.
        QByteArray name;
        // Without the X11 interface the name simply stays empty.
        if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
            name = XkbNumLock::NameOf(x11->display());
        auto xkb = std::make_unique<XkbNumLock>(name);
        if (xkb->Usable())
            return xkb;
    }
#endif
    return std::make_unique<KeypadNumLock>();
}
