#pragma once
#include "indexing/DirectoryReads.h"
#include "platform/SystemError.h"
#include "store/IndexWriter.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class IndexMakerUi;
class SettingsStore;
class Station;

// Kept by the index maker window for as long as it exists.
struct IndexTotals {
    int32_t TotalFiles = 0;       // records written by all runs
    int32_t TotalDirectories = 0; // sub-directories found by all runs
};

// The choices of one run, as the window's controls hold them when OK is pressed.
struct IndexRun {
    QString Directory;               // Dir1
    QString IndexName;               // Text1
    QString FileType = "*.TIF";      // Combo1
    bool Append = true;              // cnkAppend
    bool SubDirectories = true;      // Check1
    bool Companions = false;         // Check2
    QString CompanionType = "*.FIX"; // Combo2
};

// Builds an index file from the image files of a directory tree: the files of
// each directory in the order the file system gives them, then its
// sub-directories depth first, one record written per file as it is found.
class IndexMaker {
public:
    IndexMaker(Station& station, IndexMakerUi& ui, IndexTotals& totals);

    // One run of OK: the index file opened, the tree walked, the file closed
    // and the summary shown. Returns the records this run wrote.
    int32_t Run(const IndexRun& run);
    // The index file of the last run, as the operator names it.
    const QString& IndexPath() const { return m_indexPath; }

    // Scans one directory and, with sub-directories on, those below it.
    void FindFiles(QByteArray sSrcDir, const QString& sSearchItem);

    // Seconds waited before a directory's sub-directories are entered:
    // "Index Maker Pause" in "Settings", 5 when absent.
    static double PauseSeconds(SettingsStore& settings);

private:
    bool Stopped();
    // Read ahead on the walk-ahead thread when it can be, here otherwise.
    std::shared_ptr<DirectoryRead> ReadDirectory(const QByteArray& sSrcDir, const QString& sSearchItem);
    // False when the directory cannot be read (it is then passed over).
    bool ListFiles(const QByteArray& sSrcDir, const QString& shown, DirectoryRead& read);
    std::vector<QByteArray> CollectSubDirectories(const QByteArray& sSrcDir, const DirectoryRead& read);
    bool WriteFile(const QByteArray& sSrcDir, const char* name, int64_t length);
    // Puts the gathered records in the file; false (reported) when that fails.
    bool FlushRecords();
    void ReportWriteFailure(const SystemError& e);
    void ShowFound(const QString& name, const QString& currentDirectory, int32_t directoryCount);
    void PassOver(const QByteArray& sSrcDir, const QString& shown);

    Station& m_station;
    IndexMakerUi& m_ui;
    IndexTotals& m_totals;
    IndexRun m_run;
    QString m_indexPath;
    IndexWriter m_writer;
    // Lives for one run: its thread is not kept while the window idles.
    std::unique_ptr<WalkAhead> m_ahead;
    bool m_aheadTried = false;
    int32_t m_runCount = 0;
    double m_pause = 5;
    bool m_failed = false;
    // The directories being walked, from the start down: a link back to one
    // of them would lead round in a loop.
    std::vector<DirectoryId> m_walkPath;
};
