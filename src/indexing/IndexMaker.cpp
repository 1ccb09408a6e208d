/*
 * Walks a directory tree and writes one index record for each matching regular file, keeping the
 * window's texts and counts up to date. Run opens the writer, calls FindFiles on the starting
 * directory, then flushes, closes and shows the summary. FindFiles handles one directory at a
 * time: ReadDirectory gets its reading, ListFiles writes its records, CollectSubDirectories picks
 * the folders below, and FindFiles calls itself for each. A write failure sets m_failed, which
 * together with Cancel ends the loops through Stopped. m_walkPath holds the directories from the
 * start down to the current one and guards against loops.
 */
#include "indexing/IndexMaker.h"

#include "indexing/IndexMakerUi.h"
#include "indexing/IndexNames.h"
#include "platform/Clock.h"
#include "platform/Numbers.h"
#include "platform/Prompts.h"
#include "platform/SettingsStore.h"
#include "platform/SystemError.h"
#include "store/Station.h"
#include "support/modDebugLog.h"

#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <limits>
#include <memory>
#include <system_error>

namespace {
const QString kProgramTitle = "Vantrel";
// Only marked for translation here; it is translated at each use, which must name the same
// context, "frmCreateIndex", to find the text.
const char* const kIndexMakerTitle = QT_TRANSLATE_NOOP("frmCreateIndex", "Index Maker");

QString OpenFailureText(const QString& indexPath, const SystemError& e) {
    if (e.number == ErrorNumber::FileNotFound || e.number == ErrorNumber::PathNotFound)
        return QCoreApplication::translate(
                   "IndexMaker", "The index file [%1] cannot be created: its folder does not exist.")
            .arg(indexPath);
    // Both values go in with one arg call, so a "%2" inside the path is not taken for a place to
    // fill.
    return QCoreApplication::translate("IndexMaker", "The index file [%1] cannot be opened for writing.  %2")
        .arg(indexPath, QString::fromLocal8Bit(e.what()));
}
} // namespace

IndexMaker::IndexMaker(Station& station, IndexMakerUi& ui, IndexTotals& totals)
    : m_station(station), m_ui(ui), m_totals(totals) {}

double IndexMaker::PauseSeconds(SettingsStore& settings) {
    const double seconds = Val(settings.ReadRegSetting("Settings", "Index Maker Pause", 5).toString());
    // A negative setting becomes 0, which FindFiles takes as no pause at all.
    return std::max(seconds, 0.0);
}

bool IndexMaker::Stopped() {
    return m_failed || m_ui.Canceled();
}

int32_t IndexMaker::Run(const IndexRun& run) {
    // Everything that belongs to one run is set afresh, as the same object may run again. m_totals
    // is left alone because it adds up over all runs; clearing m_aheadTried lets this run start
    // its own thread.
    m_run = run;
    m_runCount = 0;
    m_failed = false;
    m_walkPath.clear();
    m_aheadTried = false;
    m_pause = PauseSeconds(m_station.Settings);
    m_ui.RunStarting();

    m_indexPath = IndexNames::IndexPathFor(run.IndexName, run.Directory);
    try {
        m_writer.Open(m_station.Paths.Native(m_indexPath), run.Append);
    } catch (const SystemError& e) {
        // RunStarting has already disabled the controls, so they are given back before the
        // message. The progress dialog is not up yet and needs no hiding.
        m_ui.RunEnded();
        m_station.prompts.MessageBox(OpenFailureText(m_indexPath, e),
                                     QCoreApplication::translate("frmCreateIndex", kIndexMakerTitle),
                                     Prompts::OkOnly);
        return 0;
    }

    m_ui.ShowProgress();
    FindFiles(QFile::encodeName(run.Directory), run.FileType);
    // Ends and joins the reading thread, also after a cancel or failure that left part of the tree
    // unwalked. The join waits for the look-ups of the directory that thread has in hand.
    m_ahead.reset();
    FlushRecords();
    try {
        m_writer.Close();
    } catch (const SystemError& e) {
        m_station.prompts.MessageBox(
            QCoreApplication::translate("IndexMaker", "The index file [%1] could not be closed.  %2")
                .arg(m_indexPath, QString::fromLocal8Bit(e.what())),
            QCoreApplication::translate("frmCreateIndex", kIndexMakerTitle), Prompts::OkOnly);
    }
    m_ui.RunEnded();
    m_station.prompts.MessageBox(IndexNames::SummaryText(m_runCount, m_totals.TotalFiles),
                                 QCoreApplication::translate("frmCreateIndex", kIndexMakerTitle),
                                 Prompts::OkOnly);
    m_ui.HideProgress();
    return m_runCount;
}

void IndexMaker::FindFiles(QByteArray sSrcDir, const QString& sSearchItem) {
    if (IndexNames::TooShortForDirectory(sSrcDir)) {
        if (!FlushRecords())
            return;
        m_station.prompts.MessageBox(
            QCoreApplication::translate("IndexMaker", "You must supply a directory to scan."),
            QCoreApplication::translate("IndexMaker", "Find Files - Error"), Prompts::OkOnly);
        return;
    }
    // The final separator is needed from here on: file and sub-directory paths are made by plain
    // joining, and Take compares whole paths.
    if (!IndexNames::EndsWithSeparator(sSrcDir))
        sSrcDir += '/';
    const QString shown = IndexNames::ShortDirectory(QFile::decodeName(sSrcDir));

    DirectoryId self;
    // A path that is no directory is passed over before ReadDirectory is called. The walk ahead
    // leaves such a path out of its queue too, so the two stay in step.
    if (!IsDirectory(sSrcDir.toStdString(), &self)) {
        PassOver(sSrcDir, shown);
        return;
    }
    m_walkPath.push_back(self);
    // Takes the directory off m_walkPath at every return below. Left there, it would be mistaken
    // for a parent and skipped when reached again by another branch.
    struct PopOnReturn {
        std::vector<DirectoryId>& path;
        ~PopOnReturn() { path.pop_back(); }
    } pop{m_walkPath};

    std::vector<QByteArray> subDirectories;
    {
        // Not held while going down: it keeps its directory open.
        const std::shared_ptr<DirectoryRead> read = ReadDirectory(sSrcDir, sSearchItem);
        // A directory's records are in the file before the walk goes on, so a
        // write failure stops the walk where it happened.
        if (!ListFiles(sSrcDir, shown, *read) || !FlushRecords())
            return;
        if (!m_run.SubDirectories)
            return;
        // Cancel is told here, once the records so far are in the file. The callers further up
        // find Stopped true and end their loops without going into another directory.
        if (m_ui.Canceled()) {
            if (!FlushRecords())
                return;
            m_station.prompts.MessageBox(
                QCoreApplication::translate("IndexMaker", "Index creation was canceled."), kProgramTitle,
                Prompts::OkOnly);
            return;
        }
        // ListFiles returns true even when a write failed, as false means only an unreadable
        // directory; the failure is therefore tested by itself.
        if (m_failed)
            return;
        subDirectories = CollectSubDirectories(sSrcDir, *read);
    }
    if (m_pause > 0) {
        // Nothing is written during the pause: the lines must say where the walk is.
        m_ui.ShowLatest();
        // This wait comes after every directory whose scan is completed, even one without
        // sub-directories, so a large tree takes at least the pause times its directories.
        m_station.clock.Wait(m_pause, m_station.events);
    }

    for (size_t i = 0; i < subDirectories.size() && !Stopped(); ++i) {
        const QByteArray& name = subDirectories[i];
        m_ui.SetDoing(QCoreApplication::translate("IndexMaker", "Scanning subdirectories."));
        m_ui.SetFile(QCoreApplication::translate("IndexMaker", "Scanning: %1").arg(QFile::decodeName(name)));
        // The bar counts the sub-directories of this level: at the third of four it stands at 2 of
        // 4. A deeper level sets its own range while it runs.
        m_ui.SetBar(double(subDirectories.size()), double(i));
        FindFiles(sSrcDir + name + '/', sSearchItem);
    }
}

std::shared_ptr<DirectoryRead> IndexMaker::ReadDirectory(const QByteArray& sSrcDir,
                                                         const QString& sSearchItem) {
    if (!m_aheadTried) {
        // Started at the first directory, once the run is sure to walk it.
        m_aheadTried = true;
        try {
            m_ahead =
                std::make_unique<WalkAhead>(sSrcDir, IndexNames::Wildcard(sSearchItem), m_run.SubDirectories);
        } catch (const std::system_error&) {
            // No second thread: every directory is read here.
        }
    }
    if (m_ahead) {
        // Nothing taken means the two walks have parted or the thread has stopped. Dropping
        // m_ahead then makes this and all later directories of the run be read here.
        if (std::shared_ptr<DirectoryRead> read = m_ahead->Take(sSrcDir))
            return read;
        m_ahead.reset();
    }
    return DirectoryRead::Read(sSrcDir, IndexNames::Wildcard(sSearchItem));
}

bool IndexMaker::ListFiles(const QByteArray& sSrcDir, const QString& shown, DirectoryRead& read) {
    if (!read.Readable()) {
        PassOver(sSrcDir, shown);
        return false;
    }
    const QString currentDirectory =
        QCoreApplication::translate("IndexMaker", "Current directory: %1").arg(shown);
    const std::vector<const char*>& names = read.Files();
    int32_t directoryCount = 0;
    const char* lastFound = nullptr;
    bool lastShown = true;
    for (size_t i = 0; i < names.size() && !Stopped(); ++i) {
        // May look up other files' lengths while waiting for this one. Nothing comes back for what
        // is not a regular file, such as a link to a directory, and it is neither written nor
        // counted.
        const std::optional<int64_t> length = read.Length(i);
        if (!length)
            continue;
        // The counts below come after the write, so a file whose write fails is not counted.
        if (!WriteFile(sSrcDir, names[i], *length))
            break;
        ++m_totals.TotalFiles;
        ++m_runCount;
        ++directoryCount;
        lastFound = names[i];
        // Texts are made only when the window will show them; the last
        // file's texts are shown below in any case.
        lastShown = m_ui.TextsDue();
        if (lastShown)
            ShowFound(QFile::decodeName(lastFound), currentDirectory, directoryCount);
        // Lets a click on Cancel through; Stopped sees it before the next file.
        m_ui.YieldEvents();
    }
    // Without this the window could stay at an earlier file and count, when the last one found
    // came too soon after it to be shown.
    if (lastFound && !lastShown)
        ShowFound(QFile::decodeName(lastFound), currentDirectory, directoryCount);
    return true;
}

void IndexMaker::ShowFound(const QString& name, const QString& currentDirectory, int32_t directoryCount) {
    m_ui.SetDoing(QCoreApplication::translate("IndexMaker", "Scanning for image files."));
    m_ui.SetFile(QCoreApplication::translate("IndexMaker", "File found: %1").arg(name));
    m_ui.SetTimeTook(currentDirectory);
    m_ui.SetEstTime(IndexNames::FilesFoundText(directoryCount, m_totals.TotalFiles));
}

bool IndexMaker::WriteFile(const QByteArray& sSrcDir, const char* name, int64_t length) {
    IndexRecord record;
    // The record's size field has 32 bits with a sign: a file of 3,000,000,000 bytes is recorded
    // as 2,147,483,647 instead of turning negative.
    record.FileSize = int32_t(std::min<int64_t>(length, std::numeric_limits<int32_t>::max()));
    record.SetImagePath(sSrcDir + name);
    record.EnhancedPath = IndexRecord::Zeros();
    if (m_run.Companions) {
        // The companion is looked for in the same directory and entered only when it exists.
        // Otherwise Enhanced is not set here and EnhancedPath keeps the value given above.
        if (const auto companion =
                IndexNames::CompanionName(QByteArray(name), m_run.FileType, m_run.CompanionType)) {
            const QByteArray path = sSrcDir + *companion;
            if (modDebugLog::FileExists(path.toStdString())) {
                record.Enhanced = -1;
                record.SetEnhancedPath(path);
            }
        }
    }
    try {
        m_writer.Write(record);
        return true;
    } catch (const SystemError& e) {
        // Sets m_failed, so returning false ends this directory's loop and Stopped ends those
        // above it.
        ReportWriteFailure(e);
        return false;
    }
}

bool IndexMaker::FlushRecords() {
    try {
        // Records may wait in the writer after Write returns, so an earlier file's record can also
        // fail here; both ways lead to ReportWriteFailure.
        m_writer.Flush();
        return true;
    } catch (const SystemError& e) {
        ReportWriteFailure(e);
        return false;
    }
}

void IndexMaker::ReportWriteFailure(const SystemError& e) {
    m_failed = true;
    // Files counted while their records waited to be written are not in the index.
    m_totals.TotalFiles -= m_writer.Lost();
    m_runCount -= m_writer.Lost();
    m_station.prompts.MessageBox(
        QCoreApplication::translate("IndexMaker",
                                    "Record %1 could not be written to the index file [%2]; the index keeps "
                                    "the records written before it.  %3")
            .arg(FormatNumber(m_writer.NextRecord(), "#,##0"), m_indexPath, QString::fromLocal8Bit(e.what())),
        QCoreApplication::translate("frmCreateIndex", kIndexMakerTitle), Prompts::OkOnly);
}

std::vector<QByteArray> IndexMaker::CollectSubDirectories(const QByteArray& sSrcDir,
                                                          const DirectoryRead& read) {
    std::vector<QByteArray> found;
    const std::vector<DirectoryRead::Entry>& entries = read.Entries();
    for (const DirectoryRead::Entry& entry : entries) {
        const char* name = read.Name(entry);
        // The last entry's lines are what the pause after this shows.
        if (&entry == &entries.back() || m_ui.TextsDue()) {
            m_ui.SetDoing(QCoreApplication::translate("IndexMaker", "Scanning for subdirectories."));
            m_ui.SetFile(QCoreApplication::translate("IndexMaker", "FAT entry found: %1")
                             .arg(QFile::decodeName(name)));
        }
        DirectoryId id;
        // The cheap type test comes first and spares a system call for ordinary files. Comparing
        // device and inode, not paths, finds a link back to a directory being walked whatever its
        // name. These tests must match those in WalkAhead::Walk, or the readings come in another
        // order.
        if (entry.MayBeDirectory() && IsDirectory((sSrcDir + name).toStdString(), &id) &&
            std::find(m_walkPath.begin(), m_walkPath.end(), id) == m_walkPath.end()) {
            m_ui.SetDoing(QCoreApplication::translate("IndexMaker", "Scanning for directories."));
            m_ui.SetFile(QCoreApplication::translate("IndexMaker", "Directory found: %1")
                             .arg(QFile::decodeName(name)));
            m_ui.SetTimeTook(
                QCoreApplication::translate("IndexMaker", "        Scanning for subdirectories..."));
            m_ui.SetEstTime(IndexNames::TotalDirectoriesText(m_totals.TotalDirectories));
            // Only the name is kept, copied, because the reading that owns it is released before
            // the sub-directories are entered.
            found.emplace_back(name);
            ++m_totals.TotalDirectories;
        }
        m_ui.YieldEvents();
    }
    return found;
}

// An unreadable directory is shown in the window without a message box, so the run goes on with
// the next one unattended.
void IndexMaker::PassOver(const QByteArray& sSrcDir, const QString& shown) {
    m_ui.SetDoing(QCoreApplication::translate("IndexMaker", "Scanning for image files."));
    m_ui.SetFile(QCoreApplication::translate("IndexMaker", "Directory cannot be read: %1")
                     .arg(QFile::decodeName(sSrcDir)));
    m_ui.SetTimeTook(QCoreApplication::translate("IndexMaker", "Current directory: %1").arg(shown));
    m_ui.YieldEvents();
}
