// Indexing a tree of 20,000 image files in 200 folders with the index maker
// window (OK pressed, progress dialog, coalesced yields, pause 0) against
// `find DIR -type f -iname '*.tif'` over the same tree, in one run. Two more
// figures show where the time goes: the walk without widgets, and a bare
// loop on one thread making only the system calls the walk cannot avoid
// (list, length, one positioned write per 64 records, as the index writer
// gathers them); the walk itself looks lengths up on two threads.
#include "common/RatioReporter.h"
#include "indexing/DirListBox.h"
#include "indexing/IndexMaker.h"
#include "indexing/SilentIndexMakerUi.h"
#include "indexing/frmCreateIndex.h"
#include "jobs/BatchJob.h"
#include "platform/Clock.h"
#include "platform/Events.h"
#include "platform/ScriptedPrompts.h"
#include "platform/SettingsStore.h"
#include "store/IndexRecord.h"
#include "store/Station.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
// 200 folders of 100 files make the 20,000 that IndexMakerWindow expects; its message text spells
// that number out, so a change to either constant needs a change there too.
constexpr int Folders = 200;
constexpr int FilesPerFolder = 100;

// The members initialise in order, so dir must stay first: root and index are paths inside it. The
// index lies beside the scans folder, not in it, so neither the walk nor find meets it.
// QTemporaryDir removes the whole tree when it is destroyed.
struct Tree {
    QTemporaryDir dir;
    QString root = dir.filePath("scans");
    QString index = dir.filePath("bench.idx");
    Tree() {
        // 20 jobs of 10 boxes; page files of a few hundred bytes with mixed-case extensions.
        const QByteArray page(300, 'p');
        for (int folder = 0; folder < Folders; ++folder) {
            // Folder 137 becomes job13/box7.
            const QString path =
                QString("%1/job%2/box%3").arg(root).arg(folder / 10, 2, 10, QChar('0')).arg(folder % 10);
            QDir().mkpath(path);
            for (int i = 0; i < FilesPerFolder; ++i) {
                // Multiples of 3 get the lower-case extension, 34 of the 100 files in a folder,
                // and the other 66 get TIF, which is why find has to match without regard to case.
                QFile f(QString("%1/P%2.%3").arg(path).arg(i, 4, 10, QChar('0')).arg(i % 3 ? "TIF" : "tif"));
                f.open(QIODevice::WriteOnly);
                f.write(page);
            }
        }
    }
};

// Built on the first call and shared by all four benchmarks. main makes that call before any
// benchmark runs, so writing 20,000 files never falls inside a timed span.
Tree& TheTree() {
    static Tree t;
    return t;
}

void IndexMakerWindow(benchmark::State& state) {
    ScriptedPrompts prompts;
    QtEvents events;
    SystemClock clock;
    const std::string registry = TheTree().dir.filePath("registry.reg").toStdString();
    // Written before the station is constructed on the same registry file, so the pause of 0 is
    // already there when the station gets the path.
    SettingsStore(registry).WriteRegSetting("Settings", "Index Maker Pause", 0);
    Station station(prompts, events, clock, TheTree().dir.path(), registry);
    frmCreateIndex form(station, nullptr);
    form.Dir1->SetPath(TheTree().root);
    form.Text1->setText(TheTree().index);
    // Without appending, the finished index holds one run's records, which the size check after
    // the loop depends on.
    form.cnkAppend->setChecked(false);
    form.show();
    for (auto _ : state) {
        // A new index each time: truncating the last one would wait for its write-back.
        state.PauseTiming();
        // Removal is untimed, and it must come before every click or the next run would truncate a
        // full file.
        QFile::remove(TheTree().index);
        state.ResumeTiming();
        // click() emits its signal before it returns, so the work of a directly connected slot is
        // inside the timed span.
        form.OKButton->click();
    }
    // The last prompt only has to begin with this, so text after the count does not matter.
    // isEmpty() is tested first because last() needs a list that is not empty. The check follows
    // the loop and so sees the final iteration's index only; the qint64 widens the product before
    // the record size is multiplied in.
    const QString expected = QString("There where 20,000 files found.");
    if (prompts.Texts().isEmpty() || !prompts.Texts().last().startsWith(expected) ||
        QFileInfo(TheTree().index).size() != qint64(Folders) * FilesPerFolder * IndexRecord::Size)
        state.SkipWithError("the index is not complete");
    // Has to run here, while the station it is given still exists.
    UnloadBatchDialogs(station);
}

using NoWindow = SilentIndexMakerUi;

// Runs IndexMaker directly with the silent interface, scripted events and a fake clock, so its gap
// to IndexMakerWindow is the cost of the form, its dialogs and real event handling. Every
// iteration is checked through the count that Run returns.
void IndexMakerWalk(benchmark::State& state) {
    ScriptedPrompts prompts;
    ScriptedEvents events;
    FakeClock clock;
    const std::string registry = TheTree().dir.filePath("registry.reg").toStdString();
    SettingsStore(registry).WriteRegSetting("Settings", "Index Maker Pause", 0);
    Station station(prompts, events, clock, TheTree().dir.path(), registry);
    NoWindow ui;
    IndexTotals totals;
    IndexRun run;
    run.Directory = TheTree().root;
    run.IndexName = TheTree().index;
    run.Append = false;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(TheTree().index);
        state.ResumeTiming();
        if (IndexMaker(station, ui, totals).Run(run) != Folders * FilesPerFolder)
            state.SkipWithError("the index is not complete");
    }
}

// Walks the tree with an explicit stack of folders and writes one zeroed record for each file. The
// contents are meaningless; only the number and size of the writes match an index.
void BareSystemCalls(benchmark::State& state) {
    const std::string out = QFile::encodeName(TheTree().index).toStdString();
    const std::string root = QFile::encodeName(TheTree().root).toStdString();
    uint8_t record[IndexRecord::Size] = {};
    std::vector<uint8_t> records(64 * sizeof record);
    for (auto _ : state) {
        state.PauseTiming();
        ::unlink(out.c_str());
        state.ResumeTiming();
        const int fd = ::open(out.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
        off_t offset = 0;
        int gathered = 0;
        // Writes what has been gathered at the current offset and starts the buffer again. With
        // 20,000 files that is 312 writes of 64 records and a last one of 32. A short write counts
        // as a failure, and an empty buffer writes nothing and leaves the offset alone.
        auto flush = [&] {
            const ssize_t size = ssize_t(gathered) * ssize_t(sizeof record);
            if (gathered > 0 && ::pwrite(fd, records.data(), size_t(size), offset) != size)
                state.SkipWithError("write failed");
            offset += off_t(size);
            gathered = 0;
        };
        std::vector<std::string> pending = {root};
        while (!pending.empty()) {
            const std::string folder = pending.back();
            pending.pop_back();
            DIR* dir = ::opendir(folder.c_str());
            while (const dirent* e = ::readdir(dir)) {
                // Drops "." and ".." as well as hidden names; following "." would push the same
                // folder for ever.
                if (e->d_name[0] == '.')
                    continue;
                if (e->d_type == DT_DIR) {
                    pending.push_back(folder + "/" + e->d_name);
                    continue;
                }
                // The result is not read: the call is made for its cost, as an indexer needs each
                // file's length.
                struct stat st;
                ::fstatat(::dirfd(dir), e->d_name, &st, 0);
                std::memcpy(records.data() + size_t(gathered) * sizeof record, record, sizeof record);
                if (++gathered == 64)
                    flush();
            }
            ::closedir(dir);
        }
        // Writes the remainder that never reached 64 records.
        flush();
        ::close(fd);
    }
}

// system() starts a shell, so the time includes starting the processes as well as the search.
void FindTif(benchmark::State& state) {
    const std::string command =
        "find " + QFile::encodeName(TheTree().root).toStdString() + " -type f -iname '*.tif' > /dev/null";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("find failed");
}
} // namespace

// Real time is needed because find works in a child process, whose CPU time is not charged to this
// one.
BENCHMARK(FindTif)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(BareSystemCalls)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(IndexMakerWalk)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(IndexMakerWindow)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

// The platform has to be chosen before QApplication is constructed, and a value already set in the
// environment is kept.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    TheTree();
    // The names must equal the benchmark function names, since the reporter stores times under
    // them. A pair is left out when a filter kept either side from running.
    RatioReporter reporter({{"IndexMakerWindow", "FindTif"},
                            {"IndexMakerWalk", "FindTif"},
                            {"BareSystemCalls", "FindTif"},
                            {"IndexMakerWindow", "BareSystemCalls"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
