/*
 * Reads the lock state over an X connection that the object opens and closes itself. If it cannot
 * be opened, m_display is null and Query gives no answer instead of "off".
 */
#include "platform/XkbNumLock.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

XkbNumLock::XkbNumLock(const QByteArray& displayName) {
    int major = XkbMajorVersion, minor = XkbMinorVersion, reason = 0;
    m_display = XkbOpenDisplay(displayName.isEmpty() ? nullptr : const_cast<char*>(displayName.constData()),
                               nullptr, nullptr, &major, &minor, &reason);
}

QByteArray XkbNumLock::NameOf(Display* display) {
    return display ? QByteArray(DisplayString(display)) : QByteArray();
}

XkbNumLock::~XkbNumLock() {
    if (m_display)
        XCloseDisplay(m_display);
}

std::optional<bool> XkbNumLock::Query() {
    if (!m_display)
        return std::nullopt;
    // The modifier is looked up each time: the keymap may change while the
    // program runs.
    const unsigned mask = XkbKeysymToModifiers(m_display, XK_Num_Lock);
    XkbStateRec state;
    // A mask of 0 means that no modifier is bound to Num Lock, so the state is unknown, not off.
    if (mask == 0 || XkbGetState(m_display, XkbUseCoreKbd, &state) != Success)
        return std::nullopt;
    return (state.locked_mods & mask) != 0;
}
