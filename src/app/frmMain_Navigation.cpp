// Wiring of the navigation commands, the view filters, the auto step and the
// per-record action buttons.
#include "app/frmMain.h"
#include "review/Navigation.h"
#include "review/RecordActions.h"
#include "store/Station.h"

#include <QAction>
#include <QPushButton>
#include <QTimer>

void frmMain::WireNavigation() {
    m_station.Timer1 = Timer1;
    // A button search leaves the window enabled while it yields to window
    // events; a click then must not start a second command inside it.
    const auto button = [this](QPushButton* b, auto command) {
        connect(b, &QPushButton::clicked, this, [this, command] {
            if (!m_station.CommandBusy) {
                command();
                RefreshReviewAids(); // a mark shows no record again, yet its badge changes
            }
        });
    };
    button(Command2, [this] { Navigation::Next(m_station); });
    button(Command3, [this] { Navigation::Previous(m_station); });
    button(Command7, [this] { Navigation::Goto(m_station); });
    button(Command4, [this] { RecordActions::RotateLeft(m_station); });
    button(Command5, [this] { RecordActions::RotateRight(m_station); });
    button(Command6, [this] { RecordActions::Rotate180(m_station); });
    button(cmdMarkRedo, [this] { RecordActions::Mark(m_station, cmdMarkRedo); });
    button(cmdDeleteFile, [this] { RecordActions::Delete(m_station, Command2); });

    for (int i = 0; i < Navigation::ViewFilterCount; ++i)
        connect(mcViewFilter[i], &QAction::triggered, this, [this, i] {
            Navigation::ChooseViewFilter(m_station, i);
            UpdateActions(); // also when the checked item was chosen again
        });
    connect(mcStepForward, &QAction::triggered, this, [this] {
        Navigation::AutoStepMenu(m_station, 1);
        UpdateActions(); // the check mark follows the auto step, not the click
    });
    connect(mcStepBackward, &QAction::triggered, this, [this] {
        Navigation::AutoStepMenu(m_station, -1);
        UpdateActions();
    });
    connect(Timer1, &QTimer::timeout, this, [this] { Navigation::AutoStepTick(m_station); });
}
