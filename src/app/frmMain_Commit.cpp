// Wiring of the commit and fixed-image maintenance commands; after each the
// record held is shown afresh.
#include "app/frmMain.h"
#include "app/frmMain_Jobs.h"
#include "commit/CommitCommands.h"
#include "commit/FixedImageCommands.h"

#include <QAction>

void frmMain::WireCommit() {
    ConnectJob(mcProcessImage, [this] { Commit::ProcessCurrentImage(m_station); });
    ConnectJob(mcCloseIndex, [this] { Commit::ProcessMultipleImages(m_station); });
    ConnectJob(mcRemoveFixed, [this] { FixedImages::RemoveFixedImages(m_station); });
    ConnectJob(mcReplaceWithFixed, [this] { FixedImages::ReplaceWithEnhanced(m_station); });
    ConnectJob(mcRemoveBlanks, [this] { FixedImages::RemoveBlankPages(m_station); });
}
