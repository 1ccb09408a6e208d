#pragma once
class QWidget;

// Dialogs that belong to a window without being its children. A command
// disables the main window while it works; a child window would be disabled
// with it, and its Cancel and Pause would no longer answer.
namespace OwnedWindow {

// Deletes `window` when `owner` goes.
void DeleteWith(QWidget& window, QWidget* owner);
// Keeps `window` above `owner` (its transient parent); nullptr: no owner.
void StayWith(QWidget& window, QWidget* owner);
// Whether `window` is kept above `owner` now.
bool StaysWith(const QWidget& window, const QWidget* owner);

} // namespace OwnedWindow
