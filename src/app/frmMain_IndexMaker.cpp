// Wiring of "&Create Index": the index maker window in place of the main window.
#include "app/frmMain.h"
#include "indexing/frmCreateIndex.h"
#include "review/StartupCommands.h"
#include "store/Station.h"

#include <QAction>

void frmMain::WireIndexMaker() {
    connect(mnuCreateIndex, &QAction::triggered, this,
            [this] { OpenIndexMaker(m_station, *this, [this] { Startup::CloseIndex(m_station, *this); }); });
}
