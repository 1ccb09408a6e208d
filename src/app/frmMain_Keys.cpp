// The window's key handler: every typed character reaches it first.
#include "app/frmMain.h"
#include "platform/Events.h"
#include "review/Navigation.h"
#include "review/RecordActions.h"
#include "store/Station.h"
#include "support/frmWaitDialog.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>

bool frmMain::HandleKey(QKeyEvent* event) {
    // Typed characters only: Tab, Enter, arrows and shortcuts keep their usual
    // meaning (menus with Alt, the default button with Enter).
    const QString text = event->text();
    if (text.isEmpty() || text[0] < QChar(' ') || text[0] == QChar(0x7f) ||
        (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    const QChar key = text[0];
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
    switch (key.unicode()) {
    case '4':
        RecordActions::RotateLeft(m_station);
        break;
    case '6':
        RecordActions::RotateRight(m_station);
        break;
    case '0':
        RecordActions::Rotate180(m_station);
        break;
    case 'r':
    case 'R':
        RecordActions::Mark(m_station, cmdMarkRedo);
        break;
    case '.':
        RecordActions::Delete(m_station, Command2);
        break;
    case '2':
        Navigation::Next(m_station);
        break;
    case '8':
        Navigation::Previous(m_station);
        break;
    case 'g':
    case 'G':
        Navigation::Goto(m_station);
        break;
    case 'e':
    case 'E':
        // The same command as the "&Enhance" button; click() would do nothing
        // because the window is disabled while the key runs.
        emit mcEnhanceFile->clicked(false);
        break;
    default:
        break;
    }

    wait->hide();
    setEnabled(true);
    m_station.events.SetBusyCursor(false);
    m_station.CommandBusy = false;
    activateWindow();
    return true; // swallowed: no control receives the character
}
