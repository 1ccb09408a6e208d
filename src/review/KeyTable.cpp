/*
 * Holds the key bindings and answers questions about them by walking one table from the top. Find
 * turns a key press into a command, KeysOf gives the key sequence of a command, and Rows makes the
 * translated list for display. The order of the table matters, since the first match wins in both
 * lookups and Rows keeps the same order.
 */
#include "review/KeyTable.h"

#include <QCoreApplication>

namespace KeyTable {

// Built at the first call and kept for the life of the program, so the returned reference stays
// valid. A command may have several entries: Next has one for "2" and one for Page Down.
const QVector<Binding>& Bindings() {
    // QT_TRANSLATE_NOOP keeps the texts for the translators; Rows() translates them.
    static const QVector<Binding> table = {
        {Command::RotateLeft, "4", {}, QT_TRANSLATE_NOOP("KeyTable", "Rotate left"), true},
        {Command::RotateRight, "6", {}, QT_TRANSLATE_NOOP("KeyTable", "Rotate right"), true},
        {Command::Rotate180, "0", {}, QT_TRANSLATE_NOOP("KeyTable", "Rotate 180°"), true},
        {Command::Mark, "rR", {}, QT_TRANSLATE_NOOP("KeyTable", "Mark or unmark for rescan"), true},
        {Command::Delete, ".", {}, QT_TRANSLATE_NOOP("KeyTable", "Delete or undelete"), true},
        {Command::Next, "2", {}, QT_TRANSLATE_NOOP("KeyTable", "Next record"), true},
        {Command::Previous, "8", {}, QT_TRANSLATE_NOOP("KeyTable", "Previous record"), true},
        {Command::Goto, "gG", {}, QT_TRANSLATE_NOOP("KeyTable", "Go to a record"), true},
        {Command::Enhance, "eE", {}, QT_TRANSLATE_NOOP("KeyTable", "Enhance"), true},
        {Command::Next, {}, QKeySequence(Qt::Key_PageDown), QT_TRANSLATE_NOOP("KeyTable", "Next record")},
        {Command::Previous,
         {},
         QKeySequence(Qt::Key_PageUp),
         QT_TRANSLATE_NOOP("KeyTable", "Previous record")},
        {Command::First, {}, QKeySequence(Qt::Key_Home), QT_TRANSLATE_NOOP("KeyTable", "First record")},
        {Command::Last, {}, QKeySequence(Qt::Key_End), QT_TRANSLATE_NOOP("KeyTable", "Last record")},
        {Command::LoadIndex,
         {},
         QKeySequence(Qt::CTRL | Qt::Key_O),
         QT_TRANSLATE_NOOP("KeyTable", "Load Index"),
         false,
         true},
        {Command::Goto,
         {},
         QKeySequence(Qt::CTRL | Qt::Key_G),
         QT_TRANSLATE_NOOP("KeyTable", "Go to a record")},
        {Command::ZoomIn,
         {},
         QKeySequence(Qt::CTRL | Qt::Key_Plus),
         QT_TRANSLATE_NOOP("KeyTable", "Zoom in")},
        {Command::ZoomOut,
         {},
         QKeySequence(Qt::CTRL | Qt::Key_Minus),
         QT_TRANSLATE_NOOP("KeyTable", "Zoom out")},
        {Command::BestFit, {}, QKeySequence(Qt::CTRL | Qt::Key_0), QT_TRANSLATE_NOOP("KeyTable", "Best Fit")},
        {Command::KeyList,
         {},
         QKeySequence(Qt::Key_F1),
         QT_TRANSLATE_NOOP("KeyTable", "This list of keys"),
         false,
         true},
    };
    return table;
}

std::optional<Command> Find(int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    const Qt::KeyboardModifiers held = modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // Only printable text counts as typed. Enter gives a control character and Page Down gives no
    // text, so both go on to the key sequences. A printable character that is in no keypad entry
    // ends the search here.
    if (!held && !text.isEmpty() && text[0] >= QChar(' ') && text[0] != QChar(0x7f)) {
        for (const Binding& b : Bindings())
            if (b.keypad && b.characters.contains(text[0]))
                return b.command;
        return std::nullopt;
    }
    // Ctrl+= is Ctrl++ without Shift on most layouts.
    if (key == Qt::Key_Equal && (held & Qt::ControlModifier))
        key = Qt::Key_Plus;
    // Held no longer contains Shift or the keypad flag, so Ctrl+Shift with the plus key compares
    // equal to the table's Ctrl++.
    const QKeyCombination pressed(held, Qt::Key(key));
    for (const Binding& b : Bindings())
        if (!b.keys.isEmpty() && b.keys[0] == pressed)
            return b.command;
    return std::nullopt;
}

QKeySequence KeysOf(Command command) {
    // Entries without a sequence are passed over: Next skips its "2" entry and gives Page Down,
    // while RotateLeft, which has only "4", gives an empty sequence.
    for (const Binding& b : Bindings())
        if (b.command == command && !b.keys.isEmpty())
            return b.keys;
    return {};
}

QVector<Row> Rows() {
    QVector<Row> rows;
    for (const Binding& b : Bindings()) {
        QString key;
        if (b.keypad) {
            QStringList chars;
            // Each accepted character is shown separately, so "rR" becomes "r / R".
            for (QChar c : b.characters)
                chars << QString(c);
            key = chars.join(QStringLiteral(" / "));
        } else {
            key = b.keys.toString(QKeySequence::NativeText);
        }
        rows.push_back({key, QCoreApplication::translate("KeyTable", b.action)});
    }
    return rows;
}

} // namespace KeyTable
