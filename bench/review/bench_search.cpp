#include "common/BenchIndex.h"
// Next under a view filter that no record of a 100,000-record index matches:
// a full linear search, each step writing the held record back and reading
// the next, with the wait dialog up and yielding to window events as a
// key-driven search in the program does. Compared in one run with a bare loop
// of 2060-byte positioned writes and reads that also opens and closes the
// file for each record. One iteration of either is 100,000 records.
#include "common/RatioReporter.h"
#include "platform/Clock.h"
#include "platform/Events.h"
#include "platform/ScriptedPrompts.h"
#include "review/Navigation.h"
#include "store/IndexRecord.h"
#include "store/Station.h"
#include "support/frmWaitDialog.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <unistd.h>

namespace {
constexpr int Records = 100000;

RepeatedBatch& TheBatch() {
    static RepeatedBatch b(Records);
    return b;
}

void NextWithNoMatch(benchmark::State& state) {
    ScriptedPrompts prompts;
    QtEvents events;
    FakeClock clock;
    Station station(prompts, events, clock, TheBatch().dir.path(),
                    TheBatch().dir.filePath("registry.reg").toStdString());
    // No window: nothing can be redrawn, only the wait dialog's caption changes.
    frmWaitDialog wait(QString{});
    wait.show();
    station.WaitDialog = &wait;
    station.OpenIndexPath = TheBatch().index;
    station.RecordCount = Station::CountRecords(station.OpenIndexPath);
    station.LoadRecord(1);
    Navigation::ChooseViewFilter(station, Navigation::OnlyMarked);
    for (auto _ : state) {
        Navigation::Next(station);
        if (station.CurrentRecordNumber != 1 || prompts.records.size() != 1) {
            state.SkipWithError("the search did not end where it started");
            break;
        }
        prompts.Clear();
    }
}

void BareReadWrite(benchmark::State& state) {
    const std::string path = QFile::encodeName(TheBatch().index).toStdString();
    uint8_t buf[IndexRecord::Size];
    for (auto _ : state) {
        int32_t held = 0;
        for (int32_t n = 1; n <= Records; ++n) {
            int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
            if (held)
                benchmark::DoNotOptimize(::pwrite(fd, buf, sizeof buf, off_t(held - 1) * IndexRecord::Size));
            benchmark::DoNotOptimize(::pread(fd, buf, sizeof buf, off_t(n - 1) * IndexRecord::Size));
            ::close(fd);
            held = n;
        }
    }
}
} // namespace

BENCHMARK(NextWithNoMatch)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BareReadWrite)->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter({std::make_pair(std::string("NextWithNoMatch"), std::string("BareReadWrite"))});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
