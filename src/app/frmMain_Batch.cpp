// Wiring of the batch commands; after each job the record held is shown afresh.
#include "app/frmMain.h"

#include "app/frmMain_Jobs.h"
#include "enhance/BatchConvert.h"
#include "indexing/SortCommands.h"
#include "review/BatchRotate.h"

#include <QAction>

void frmMain::WireBatch() {
    const struct {
        QAction* action;
        int turn;
    } rotations[] = {{mcBatchRotate_Left, BatchRotate::Left},
                     {mcBatchRotate_Flip, BatchRotate::Flip},
                     {mcBatchRotate_Right, BatchRotate::Right}};
    for (const auto& r : rotations)
        ConnectJob(r.action, [this, turn = r.turn] { BatchRotate::Run(m_station, turn); });
    ConnectJob(mcSort_Filename, [this] { SortCommands::SortIndex(m_station, IndexSort::Key::Name); });
    ConnectJob(mcSort_Filesize, [this] { SortCommands::SortIndex(m_station, IndexSort::Key::Size); });
    // Hidden in the menu; complete all the same.
    ConnectJob(mcBatchConvert, [this] { BatchConvert::Run(m_station, BatchConvert::Job::Convert); });
    ConnectJob(mc_BatchResize, [this] { BatchConvert::Run(m_station, BatchConvert::Job::Resize); });
}
