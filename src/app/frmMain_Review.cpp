// Wiring of the File and Display menus: indexes, options, zoom and fixed-image views.
#include "app/frmMain.h"
#include "platform/SystemError.h"
#include "review/Display.h"
#include "review/StartupCommands.h"
#include "review/strip/PageStrip.h"
#include "review/strip/ThumbnailMaker.h"
#include "store/Station.h"

#include <QAction>
#include <QComboBox>

void frmMain::WireReview() {
    connect(cmLoad, &QAction::triggered, this, [this] { Startup::LoadIndex(m_station, *this); });
    connect(mcClose, &QAction::triggered, this, [this] { Startup::CloseIndex(m_station, *this); });
    connect(mcExit, &QAction::triggered, this, [this] { close(); });
    connect(mcShowNags, &QAction::triggered, this, [this](bool checked) {
        m_station.ShowNagMessages = checked;
        UpdateActions();
    });
    connect(mcShowAdminTools, &QAction::triggered, this, [this](bool checked) {
        m_station.ShowAdminTools = checked;
        UpdateActions();
    });
    connect(mcDelay, &QAction::triggered, this, [this] { Startup::SetDelay(m_station); });
    connect(Combo1, &QComboBox::activated, this, [this](int index) {
        RecordDisplay::ZoomChoice(m_station, *this, Combo1->itemData(index).toString());
    });
    // The views show the held record in the new arrangement at once, not a
    // picture that view 1 kept from an earlier record.
    for (int i = 0; i < 3; ++i)
        connect(mcFixed[i], &QAction::triggered, this, [this, i] {
            RecordDisplay::FixedImageModeChoice(m_station, *this, i);
            ShowRecordAfresh();
        });
}

void frmMain::ShowRecordAfresh() {
    // A job may have changed image files (turned, replaced by their enhanced
    // images): the thumbnails are made again from the files as they are now.
    if (Strip)
        Strip->Maker().Clear();
    if (m_station.OpenIndexPath.isEmpty()) {
        UpdateActions();
        return;
    }
    if (m_station.CurrentRecordNumber != m_station.HeldRecordNumber) {
        try {
            m_station.LoadRecord(0);
        } catch (const SystemError&) {
            // The index cannot be read, which the job has reported; the record
            // in memory stays held, is stored at the next read, and is shown.
            if (m_station.HeldRecordNumber > 0)
                m_station.CurrentRecordNumber = m_station.HeldRecordNumber;
        }
    }
    ShowCurrentRecord();
}
