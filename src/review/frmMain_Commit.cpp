// Wiring of the commit and fixed-image maintenance commands; after each the
// record held is shown afresh.
#include "CommitCommands.h"
#include "FixedImageCommands.h"
#include "frmMain.h"

#include <QAction>

// Each handler calls its command and then redisplays on the same thread, so the display follows
// whatever the command left in the station. No result is checked: the redisplay also runs when a
// command changed nothing.
void frmMain::WireCommit() {
    connect(mcProcessImage, &QAction::triggered, this, [this] {
        Commit::ProcessCurrentImage(m_station);
        ShowRecordAfresh();
    });
    // Despite its name, this action starts the processing of multiple images.
    connect(mcCloseIndex, &QAction::triggered, this, [this] {
        Commit::ProcessMultipleImages(m_station);
        ShowRecordAfresh();
    });
    connect(mcRemoveFixed, &QAction::triggered, this, [this] {
        FixedImages::RemoveFixedImages(m_station);
        ShowRecordAfresh();
    });
    connect(mcReplaceWithFixed, &QAction::triggered, this, [this] {
        FixedImages::ReplaceWithEnhanced(m_station);
        ShowRecordAfresh();
    });
    connect(mcRemoveBlanks, &QAction::triggered, this, [this] {
        FixedImages::RemoveBlankPages(m_station);
        ShowRecordAfresh();
    });
}
