// Wiring of the commit and fixed-image maintenance commands.
#include "app/frmMain.h"
#include "commit/CommitCommands.h"
#include "commit/FixedImageCommands.h"

#include <QAction>

void frmMain::WireCommit() {
    connect(mcProcessImage, &QAction::triggered, this, [this] { Commit::ProcessCurrentImage(m_station); });
    connect(mcCloseIndex, &QAction::triggered, this, [this] { Commit::ProcessMultipleImages(m_station); });
    connect(mcRemoveFixed, &QAction::triggered, this, [this] { FixedImages::RemoveFixedImages(m_station); });
    connect(mcReplaceWithFixed, &QAction::triggered, this,
            [this] { FixedImages::ReplaceWithEnhanced(m_station); });
    connect(mcRemoveBlanks, &QAction::triggered, this, [this] { FixedImages::RemoveBlankPages(m_station); });
}
