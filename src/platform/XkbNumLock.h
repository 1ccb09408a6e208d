#pragma once
#include "platform/NumLock.h"

#include <QByteArray>

typedef struct _XDisplay Display;

// The Num Lock state as the X server's keyboard extension keeps it: whether
// the modifier that the Num_Lock key sets is locked. A connection of its
// own, so that its requests never mix with the toolkit's event traffic.
class XkbNumLock final : public NumLockState {
public:
    // displayName: as for XOpenDisplay (empty: $DISPLAY).
    explicit XkbNumLock(const QByteArray& displayName);
    ~XkbNumLock() override;
    XkbNumLock(const XkbNumLock&) = delete;
    XkbNumLock& operator=(const XkbNumLock&) = delete;

    // The name the given connection was opened with.
    static QByteArray NameOf(Display* display);

    // Whether the server answered and has the keyboard extension.
    bool Usable() const { return m_display != nullptr; }
    std::optional<bool> Query() override;

private:
    Display* m_display = nullptr;
};
