// Wiring of the recognition commands; after each the record held is shown afresh.
#include "app/frmMain.h"
#include "app/frmMain_Jobs.h"
#include "recognize/RecognizeCommands.h"

#include <QAction>

void frmMain::WireRecognize() {
    ConnectJob(mcExportPdf, [this] { Recognize::ExportSearchablePdf(m_station); });
    ConnectJob(mcFindBlanks, [this] { Recognize::FindBlankPages(m_station); });
    ConnectJob(mcFindTurned, [this] { Recognize::FindTurnedPages(m_station); });
    // Hidden in the menu: recognition where Tesseract's data are installed,
    // else the not-available message.
    ConnectJob(mcBatchOcr, [this] { Recognize::ExportSearchablePdf(m_station); });
}
