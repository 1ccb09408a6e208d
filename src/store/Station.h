#pragma once
#include "platform/SettingsStore.h"
#include "store/IndexRecord.h"
#include "store/PathMapper.h"
#include "store/StationUi.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <memory>

class Prompts;
class Events;
class Clock;
class CleanupEngine;
class QWidget;

// The one station: record state, program state, settings and the seams.
// Commands are functions that take the station.
class Station {
public:
    Station(Prompts& prompts, Events& events, Clock& clock, QString programFolder,
            std::string registryPath = reg::Registry::DefaultPath());
    ~Station();

    // ---- record state ----
    IndexRecord CurrentRecord;
    QString OpenIndexPath;
    int32_t RecordCount = 0;
    int32_t CurrentRecordNumber = 0;
    int32_t HeldRecordNumber = 0;

    // Writes the held record back, reads record n (0: CurrentRecordNumber, or 1
    // when that is 0), refreshes FileSize from the image file and returns the
    // trimmed image path. A number past the end of the file yields an empty
    // record that is not held, so nothing is ever written past the last record.
    // Errors on the index file itself throw SystemError.
    QByteArray LoadRecord(int32_t n);
    // LoadRecord's write-back on its own: the held record is written where it
    // came from (nothing when none is held). Run before the index stops being
    // the open one, so that the operator's last decision is never dropped.
    // Throws SystemError as LoadRecord does.
    void StoreHeldRecord();
    // Empties CurrentRecord and the record numbers; writes nothing.
    void ClearRecordState();
    // Whole records in the file (trailing bytes ignored); 0 when it cannot be read.
    static int32_t CountRecords(const QString& indexPath);

    // ---- program state ----
    bool CommandBusy = false;
    int16_t FixedImageMode = 0;
    int32_t ZoomCode = 0;
    int32_t RefreshDelay = 0;
    // The most yields a display makes before a page (Set Delay's 100): about a
    // second here; more would hold every page, and the start-up, for minutes.
    static constexpr int32_t MaxRefreshDelay = 1000000;
    QStringList StatusTips;
    QString NotAvailableMessage;
    bool ShowNagMessages = false;    // "Show &Nag Messages"
    bool ShowAdminTools = false;     // "Show &Administrative Tools"
    bool StepForwardChecked = false; // "Step &Forward": auto step runs (either direction)
    bool StepBackwardChecked = false;
    int ViewFilter = 0;        // checked "Display Options" item, 0 = "Display all files"
    int AutoStepDirection = 1; // 1 forward, -1 backward
    // Batch jobs running or paused. Such a job owns the main window: no
    // display, key or tick enables it or acts on the record state meanwhile.
    int JobsRunning = 0;
    // Workers of the batch jobs that run pages in parallel; 0: one per core.
    int JobWorkers = 0;

    // ---- services ----
    Prompts& prompts;
    Events& events;
    Clock& clock;
    SettingsStore Settings;
    PathMapper Paths;
    StationUi* Ui = nullptr;
    // The cleanup engine, made on first use and kept, with its settings, for
    // the life of the program. The enhancement commands, which alone use it,
    // make it (enhance/StationEngine.cpp): the store stays free of the
    // engine's widgets and Leptonica.
    CleanupEngine& Engine();
    // The wait dialog and the progress dialog, once created (owned by the main
    // window and the jobs; the station only watches them).
    QPointer<QWidget> WaitDialog;
    QPointer<QWidget> StatusDialog;
    // The auto step timer Timer1 (owned by the main window).
    QPointer<QTimer> Timer1;
    // The range dialog frmBatchSettings, once created (kept until the program ends).
    QPointer<QWidget> BatchSettings;
    // Long loops yield to window events at most this often (milliseconds);
    // 0 yields at every step, which tests use to act at an exact step.
    int YieldIntervalMs = 10;

    const QString& ProgramFolder() const { return m_programFolder; }
    void SetProgramFolder(const QString& folder) { m_programFolder = folder; }
    // A file in the program folder.
    QString ProgramFile(const QString& name) const;
    // A stored record path as a path of this file system.
    std::string Native(const QByteArray& stored) const { return Paths.Native(stored); }

    void ShowCurrentRecord() {
        if (Ui)
            Ui->ShowCurrentRecord();
    }

private:
    QString m_programFolder;
    // Shared only so that the store can drop an engine whose type it never sees.
    std::shared_ptr<CleanupEngine> m_engine;
};
