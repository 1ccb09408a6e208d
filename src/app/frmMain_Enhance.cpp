// Wiring of the enhancement commands.
#include "app/frmMain.h"
#include "app/frmMain_Jobs.h"
#include "enhance/BatchEnhance.h"
#include "enhance/SingleEnhance.h"
#include "review/Navigation.h"

#include <QAction>
#include <QPushButton>

// Buttons call their commands directly, while the three batch items go through ConnectJob, which
// shows the held record afresh once the job returns.
void frmMain::WireEnhance() {
    // HandleKey emits this signal too, with CommandBusy already set and the window disabled.
    connect(mcEnhanceFile, &QPushButton::clicked, this, [this] { SingleEnhance::Enhance(m_station); });
    connect(Command1, &QPushButton::clicked, this,
            [this] { SingleEnhance::ConfigureEnhancement(m_station); });
    connect(Command8, &QPushButton::clicked, this, [this] {
        // True means the click is dropped, as HandleKey drops its key.
        if (!Navigation::ConfirmStopAutoStep(m_station))
            SingleEnhance::RemoveEnhancement(m_station);
    });
    ConnectJob(mcEhanceCurrent, [this] { BatchEnhance::CurrentSettings(m_station); });
    ConnectJob(mcEnhanceLoad, [this] { BatchEnhance::LoadSettings(m_station); });
    ConnectJob(mcEnhanceCusom, [this] { BatchEnhance::CustomSettings(m_station); });
}
