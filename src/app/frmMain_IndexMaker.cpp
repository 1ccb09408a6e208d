// Wiring of "&Create Index": the index maker window in place of the main window.
#include "StartupCommands.h"
#include "Station.h"
#include "frmCreateIndex.h"
#include "frmMain.h"

#include <QAction>

void frmMain::WireIndexMaker() {
    connect(mnuCreateIndex, &QAction::triggered, this,
            [this] { OpenIndexMaker(m_station, *this, [this] { Startup::CloseIndex(m_station, *this); }); });
}
