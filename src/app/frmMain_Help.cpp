// Wiring of the help commands.
#include "app/frmMain.h"
#include "platform/Prompts.h"
#include "store/Station.h"
#include "support/frmQuickHelp.h"
#include "support/frmSplash.h"

#include <QAction>

void frmMain::WireHelp() {
    connect(mcQuickHelp, &QAction::triggered, this, [this] {
        // A fresh window each time, so the tips are not repeated per opening.
        frmQuickHelp dialog(this, m_station.ProgramFolder());
        m_station.prompts.RunModal(dialog);
    });
    connect(mcAbout, &QAction::triggered, this, [this] {
        frmSplash dialog(this, m_station.ProgramFolder(), &m_station.prompts,
                         m_station.Settings.Registry().FilePath());
        m_station.prompts.RunModal(dialog);
    });
}
