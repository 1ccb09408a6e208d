#pragma once
#include <QKeySequence>
#include <QString>
#include <QVector>
#include <optional>

// Every key of the main window in one table: the typed characters of the
// keypad commands first, then the keys that stand beside them. The key
// handler, the menus and the key list window all read it.
namespace KeyTable {

enum class Command {
    RotateLeft,
    RotateRight,
    Rotate180,
    Mark,
    Delete,
    Next,
    Previous,
    Goto,
    Enhance,
    First,
    Last,
    LoadIndex,
    ZoomIn,
    ZoomOut,
    BestFit,
    KeyList,
};

struct Binding {
    Command command;
    QString characters;    // typed characters that give it (keypad commands), else empty
    QKeySequence keys;     // a key with modifiers, else empty
    const char* action;    // what it does, for the key list (translated in the "KeyTable" context)
    bool keypad = false;   // one of the original typed keys
    bool menuItem = false; // shown on a menu item (the item's shortcut)
};

const QVector<Binding>& Bindings();

// The command of a key press: a typed character without Ctrl, Alt or Meta
// matches the characters of a keypad command; otherwise the key with its
// Ctrl, Alt and Meta modifiers matches a key sequence (Shift and the keypad
// ignored, so Ctrl++ may be typed as Ctrl+Shift+= or on the keypad).
std::optional<Command> Find(int key, Qt::KeyboardModifiers modifiers, const QString& text);

// The first key sequence of a command (empty when it has only characters).
QKeySequence KeysOf(Command command);

// The key list: one row per binding, the key as shown and what it does.
struct Row {
    QString key;
    QString action;
};
QVector<Row> Rows();

} // namespace KeyTable
