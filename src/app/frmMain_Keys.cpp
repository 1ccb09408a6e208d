// The window's key handler: every typed character reaches it first.
#include "app/frmMain.h"
#include "platform/Events.h"
#include "review/KeyTable.h"
#include "review/Navigation.h"
#include "review/RecordActions.h"
#include "store/Station.h"
#include "support/frmWaitDialog.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>

bool frmMain::HandleKey(QKeyEvent* event) {
    // Typed characters, and the keys of the key table: Tab, Enter, arrows and
    // other shortcuts keep their usual meaning (menus with Alt, the default
    // button with Enter).
    const QString text = event->text();
    const bool typed = !text.isEmpty() && text[0] >= QChar(' ') && text[0] != QChar(0x7f) &&
                       !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    const std::optional<KeyTable::Command> command = KeyTable::Find(event->key(), event->modifiers(), text);
    if (!typed && !command)
        return false;
    // Zoom, the key list and Load Index need no record and run at once.
    if (command && RunViewKey(int(*command)))
        return true;
    // Every command of a key needs a record: without an index the key is
    // only swallowed.
    if (m_station.OpenIndexPath.isEmpty())
        return true;

    // The zoom list is never editable and every character is swallowed below,
    // so typing cannot change the zoom while the command runs.
    m_station.events.SetBusyCursor(true);
    setEnabled(false);
    frmWaitDialog* wait = Navigation::WaitDialog(m_station);
    const bool wasShown = wait->isVisible();
    wait->show();

    if (Navigation::ConfirmStopAutoStep(m_station)) {
        // The key is dropped; the window stays disabled behind the wait
        // dialog until the next display, whose Cancel leads to the stop
        // question of the next tick.
        m_station.events.SetBusyCursor(false);
        return true;
    }
    if (m_station.CommandBusy) {
        // Whoever set CommandBusy restores the window.
        if (!wasShown)
            wait->hide();
        m_station.events.SetBusyCursor(false);
        return true;
    }

    m_station.CommandBusy = true;
    using KeyTable::Command;
    switch (command.value_or(Command::KeyList)) {
    case Command::RotateLeft:
        RecordActions::RotateLeft(m_station);
        break;
    case Command::RotateRight:
        RecordActions::RotateRight(m_station);
        break;
    case Command::Rotate180:
        RecordActions::Rotate180(m_station);
        break;
    case Command::Mark:
        RecordActions::Mark(m_station, cmdMarkRedo);
        break;
    case Command::Delete:
        RecordActions::Delete(m_station, Command2);
        break;
    case Command::Next:
        Navigation::Next(m_station);
        break;
    case Command::Previous:
        Navigation::Previous(m_station);
        break;
    case Command::Goto:
        Navigation::Goto(m_station);
        break;
    case Command::First:
        Navigation::GotoRecord(m_station, 1);
        break;
    case Command::Last:
        Navigation::GotoRecord(m_station, m_station.RecordCount);
        break;
    case Command::Enhance:
        // The same command as the "&Enhance" button; click() would do nothing
        // because the window is disabled while the key runs.
        emit mcEnhanceFile->clicked(false);
        break;
    default: // any other typed character does nothing
        break;
    }

    wait->hide();
    setEnabled(true);
    m_station.events.SetBusyCursor(false);
    m_station.CommandBusy = false;
    activateWindow();
    RefreshReviewAids(); // a mark shows no record again, yet its badge changes
    return true;         // swallowed: no control receives the character
}
