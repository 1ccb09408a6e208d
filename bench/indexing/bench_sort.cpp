// Sorting a 200,000-record index by name and by size with the menu command
// (progress dialog, coalesced yields, new file synced and renamed over the
// old one) against `cp` of the same file, and against `cp` followed by a sync
// of the copy, in one run. Peak memory is reported against the index size.
#include "common/RatioReporter.h"
#include "indexing/SortCommands.h"
#include "jobs/BatchJob.h"
#include "platform/Clock.h"
#include "platform/Events.h"
#include "platform/ScriptedPrompts.h"
#include "store/IndexRecord.h"
#include "store/IndexSort.h"
#include "store/Station.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sys/resource.h>
#include <unistd.h>

namespace {
constexpr int Records = 200000;

struct Batch {
    QTemporaryDir dir;
    QString pristine = dir.filePath("pristine.idx");
    QString work = dir.filePath("work.idx");
    QString copy = dir.filePath("copy.idx");
    Batch() {
        // Folders of a few hundred pages each, listed in no particular order,
        // with many equal sizes (blank and near-blank pages).
        std::mt19937 rng(12345);
        QFile f(pristine);
        f.open(QIODevice::WriteOnly);
        uint8_t buf[IndexRecord::Size];
        for (int i = 0; i < Records; ++i) {
            const int page = int(rng() % Records);
            IndexRecord r;
            r.SetImagePath(QString("/srv/scans/job%1/box%2/P%3.TIF")
                               .arg(page / 20000, 3, 10, QChar('0'))
                               .arg(page / 400 % 50, 3, 10, QChar('0'))
                               .arg(page, 7, 10, QChar('0'))
                               .toUtf8());
            r.FileSize = int32_t(20000 + rng() % 4000 * 50);
            r.Encode(buf);
            f.write(reinterpret_cast<const char*>(buf), sizeof buf);
        }
    }
    void Restore() {
        QFile::remove(work);
        QFile::copy(pristine, work);
        Settle();
    }
    // Untimed set-up leaves dirty pages behind; write them out first so that
    // the disk is as idle for every timed run as for the others.
    static void Settle() { ::sync(); }
};

Batch& TheBatch() {
    static Batch b;
    return b;
}

long PeakKb() {
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void SortCommand(benchmark::State& state, IndexSort::Key key) {
    ScriptedPrompts prompts;
    ScriptedEvents events;
    FakeClock clock;
    Station station(prompts, events, clock, TheBatch().dir.path(),
                    TheBatch().dir.filePath("registry.reg").toStdString());
    for (auto _ : state) {
        state.PauseTiming();
        TheBatch().Restore();
        station.ClearRecordState();
        station.OpenIndexPath = TheBatch().work;
        station.RecordCount = Records;
        state.ResumeTiming();
        SortCommands::SortIndex(station, key);
    }
    if (prompts.Texts().last() != "The index file has been resorted.")
        state.SkipWithError("the sort did not complete");
    UnloadBatchDialogs(station);
}

void SortByName(benchmark::State& state) {
    SortCommand(state, IndexSort::Key::Name);
}
void SortBySize(benchmark::State& state) {
    SortCommand(state, IndexSort::Key::Size);
}

void Copy(benchmark::State& state, bool sync) {
    const std::string copy = QFile::encodeName(TheBatch().copy).toStdString();
    std::string command = "cp " + QFile::encodeName(TheBatch().pristine).toStdString() + " " + copy;
    // The sort puts its new file on disk before renaming it; a copy that does
    // the same shows what that part costs.
    if (sync)
        command += " && sync " + copy;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(TheBatch().copy);
        Batch::Settle();
        state.ResumeTiming();
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("cp failed");
    }
}
void CopyWithCp(benchmark::State& state) {
    Copy(state, false);
}
void CopyWithCpAndSync(benchmark::State& state) {
    Copy(state, true);
}
} // namespace

BENCHMARK(CopyWithCp)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(CopyWithCpAndSync)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(SortByName)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(SortBySize)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    TheBatch();
    const long before = PeakKb();
    RatioReporter reporter({{"SortByName", "CopyWithCp"},
                            {"SortBySize", "CopyWithCp"},
                            {"SortByName", "CopyWithCpAndSync"},
                            {"SortBySize", "CopyWithCpAndSync"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double index = double(Records) * IndexRecord::Size / 1024.0;
    std::printf("peak memory of the sort: %.0f KiB above the start for an index of %.0f KiB (%.3f of it)\n",
                double(PeakKb() - before), index, double(PeakKb() - before) / index);
    benchmark::Shutdown();
    return 0;
}
