#pragma once
#include <Qt>
#include <memory>
#include <optional>

// Where the status bar learns the Num Lock state. Qt has no portable query:
// on X11 the keyboard extension is asked; elsewhere the state is read from
// the keypad keys the program sees. Tests drive the panel through a fake.
class NumLockState {
public:
    virtual ~NumLockState() = default;
    // On or off; nothing while the state is not known.
    virtual std::optional<bool> Query() = 0;
    // A key pressed in the program (Qt key code and modifiers).
    virtual void KeyPressed(int key, Qt::KeyboardModifiers modifiers) {
        (void)key;
        (void)modifiers;
    }
};

// What a keypad key tells of Num Lock: the digits and the decimal point come
// from the keypad only while it is on, the cursor keys only while it is off.
// Nothing for other keys.
std::optional<bool> NumLockFromKeypadKey(int key, Qt::KeyboardModifiers modifiers);

// The keyboard extension of the X server when the program runs on X11,
// otherwise what the keypad keys show.
std::unique_ptr<NumLockState> MakeNumLockState();
