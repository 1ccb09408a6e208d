/*
 * Each iteration of either loop handles one record, going through the same index file in order, so
 * the pair handed to RatioReporter compares the cost of a single step. LoadRecordStep goes through
 * a Station, while BareReadWrite makes the system calls itself.
 */
#include "common/BenchIndex.h"
// Stepping through a 100,000-record index with LoadRecord (write-back
// included) against a bare loop of 2060-byte positioned reads and writes
// that also opens and closes the file for each record.
#include "common/RatioReporter.h"
#include "platform/Clock.h"
#include "platform/Events.h"
#include "platform/ScriptedPrompts.h"
#include "store/IndexRecord.h"
#include "store/Station.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <unistd.h>

namespace {
constexpr int Records = 100000;

// Built on the first call, which LoadRecordStep makes before its timed loop starts, and then
// shared, so writing the index is not counted.
RepeatedBatch& TheBatch() {
    static RepeatedBatch b(Records);
    return b;
}

void LoadRecordStep(benchmark::State& state) {
    ScriptedPrompts prompts;
    ScriptedEvents events;
    FakeClock clock;
    Station station(prompts, events, clock, TheBatch().dir.path(),
                    TheBatch().dir.filePath("registry.reg").toStdString());
    station.OpenIndexPath = TheBatch().index;
    station.RecordCount = Station::CountRecords(station.OpenIndexPath);
    int32_t n = 0;
    for (auto _ : state) {
        // Counts from 1 and wraps: 0 gives 1, 99,999 gives 100,000 and 100,000 gives 1 again.
        n = n % Records + 1;
        station.CurrentRecordNumber = n;
        benchmark::DoNotOptimize(station.LoadRecord(0));
    }
}

void BareReadWrite(benchmark::State& state) {
    const std::string path = QFile::encodeName(TheBatch().index).toStdString();
    uint8_t buf[IndexRecord::Size];
    int32_t n = 0, held = 0;
    for (auto _ : state) {
        n = n % Records + 1;
        int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        // The first step holds nothing and only reads; at n = 2 record 1 goes back to offset 0 and
        // record 2 is read from offset 2060.
        if (held)
            benchmark::DoNotOptimize(::pwrite(fd, buf, sizeof buf, off_t(held - 1) * IndexRecord::Size));
        benchmark::DoNotOptimize(::pread(fd, buf, sizeof buf, off_t(n - 1) * IndexRecord::Size));
        ::close(fd);
        held = n;
    }
}
} // namespace

BENCHMARK(LoadRecordStep)->Iterations(Records);
BENCHMARK(BareReadWrite)->Iterations(Records);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter({std::make_pair(std::string("LoadRecordStep"), std::string("BareReadWrite"))});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
