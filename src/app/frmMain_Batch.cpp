// Wiring of the batch commands.
#include "app/frmMain.h"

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
        connect(r.action, &QAction::triggered, this,
                [this, turn = r.turn] { BatchRotate::Run(m_station, turn); });
    connect(mcSort_Filename, &QAction::triggered, this,
            [this] { SortCommands::SortIndex(m_station, IndexSort::Key::Name); });
    connect(mcSort_Filesize, &QAction::triggered, this,
            [this] { SortCommands::SortIndex(m_station, IndexSort::Key::Size); });
    // Hidden in the menu; complete all the same.
    connect(mcBatchConvert, &QAction::triggered, this,
            [this] { BatchConvert::Run(m_station, BatchConvert::Job::Convert); });
    connect(mc_BatchResize, &QAction::triggered, this,
            [this] { BatchConvert::Run(m_station, BatchConvert::Job::Resize); });
    connect(mcBatchOcr, &QAction::triggered, this, [this] { BatchConvert::Ocr(m_station); });
}
