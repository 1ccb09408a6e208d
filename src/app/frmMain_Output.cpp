// Wiring of the File menu's output commands.
#include "app/frmMain.h"
#include "output/OutputCommands.h"

#include <QAction>

// Each action only passes m_station to its Output command. The two print entries share PrintView
// and differ in the index, 0 for mcPrintImage and 1 for mcPrintEnhanced. With this as context, the
// connections end with the window.
void frmMain::WireOutput() {
    connect(mcSelectScanner, &QAction::triggered, this, [this] { Output::SelectScanner(m_station); });
    connect(mcRescan, &QAction::triggered, this, [this] { Output::Rescan(m_station); });
    connect(mcPrintImage, &QAction::triggered, this, [this] { Output::PrintView(m_station, 0); });
    connect(mcPrintEnhanced, &QAction::triggered, this, [this] { Output::PrintView(m_station, 1); });
    connect(mcEMail, &QAction::triggered, this, [this] { Output::MailImage(m_station); });
    connect(mcCopyToFloppy, &QAction::triggered, this, [this] { Output::CopyToFloppy(m_station); });
}
