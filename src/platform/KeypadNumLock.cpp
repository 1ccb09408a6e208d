/*
 * Tracks Num Lock from key presses; the Num Lock key flips only a known state.
 */
#include "platform/KeypadNumLock.h"

void KeypadNumLock::KeyPressed(int key, Qt::KeyboardModifiers modifiers) {
    if (key == Qt::Key_NumLock) {
        if (m_state)
            m_state = !*m_state;
        return;
    }
    if (const auto shown = NumLockFromKeypadKey(key, modifiers))
        m_state = shown;
}
