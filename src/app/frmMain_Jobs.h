#pragma once
// ConnectJob, for the wiring files of the job menus.
#include "app/frmMain.h"

#include <QAction>

template <typename Job> void frmMain::ConnectJob(QAction* item, Job job) {
    connect(item, &QAction::triggered, this, [this, job] {
        job();
        ShowRecordAfresh();
    });
}
