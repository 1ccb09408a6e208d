#pragma once
#include "platform/NumLock.h"

// The Num Lock state as the keypad keys show it: unknown until a keypad key
// or the Num Lock key itself has been seen.
class KeypadNumLock final : public NumLockState {
public:
    std::optional<bool> Query() override { return m_state; }
    void KeyPressed(int key, Qt::KeyboardModifiers modifiers) override;

private:
    std::optional<bool> m_state;
};
