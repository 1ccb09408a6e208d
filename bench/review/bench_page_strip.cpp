// The page strip against real G4 pages ($VANTREL_PAGES, default
// ../shared/pages beside the repository; generated A4 pages when absent).
// Every record names a file of its own (a link to one of the pages), so the
// strip has a thumbnail to make for each record it shows.
//
// FlipWithStrip / FlipWithoutStrip: a page flip to the next record
// (LoadRecord and ShowCurrentRecord until view 0 has painted), with the strip
// shown and its thumbnails being made (the made ones are forgotten before
// each flip), and with it hidden; the ratio is printed at the end.
//
// Before the benchmarks, the strip is scrolled across a 100,000-record index
// frame by frame: the frames over 16 ms (in the first second and after it)
// and the memory the strip adds are printed.
#include "app/frmMain.h"
#include "common/BenchIndex.h"
#include "common/BenchPages.h"
#include "common/FlipWindow.h"
#include "common/RatioReporter.h"
#include "components/imageview/ImageView.h"
#include "platform/Clock.h"
#include "platform/Events.h"
#include "platform/ScriptedPrompts.h"
#include "review/strip/PageStrip.h"
#include "review/strip/ThumbnailMaker.h"
#include "store/Station.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <allheaders.h>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <time.h>

namespace {

QStringList RealG4Pages() {
    QString dir = qEnvironmentVariable("VANTREL_PAGES");
    if (dir.isEmpty())
        dir = QString(VANTREL_SOURCE_DIR) + "/../shared/pages";
    QStringList out;
    for (const QFileInfo& f : QDir(dir).entryInfoList({"*.tif", "*.tiff"}, QDir::Files, QDir::Name)) {
        l_int32 format = 0, w, h, bps = 0, spp, cmap;
        if (pixReadHeader(f.absoluteFilePath().toLocal8Bit().constData(), &format, &w, &h, &bps, &spp,
                          &cmap) == 0 &&
            bps == 1 && format == IFF_TIFF_G4)
            out << f.absoluteFilePath();
    }
    return out;
}

// An index of `count` records, each naming a link of its own to one of the pages.
struct Batch {
    QTemporaryDir dir;
    QString index;
    explicit Batch(int count) : index(dir.filePath("strip.idx")) {
        QStringList pages = RealG4Pages();
        if (pages.isEmpty()) {
            for (int i = 1; i <= 2; ++i) {
                pages << dir.filePath(QString("A%1.TIF").arg(i));
                bench::WriteA4Page(pages.back(), i);
            }
        }
        std::printf("%d records over %lld %s pages\n", count, qlonglong(pages.size()),
                    RealG4Pages().isEmpty() ? "generated A4 G4" : "real G4");
        std::vector<IndexRecord> records;
        records.reserve(size_t(count));
        QDir().mkpath(dir.filePath("links"));
        for (int i = 0; i < count; ++i) {
            const QString page = pages[i % pages.size()];
            const QString link = dir.filePath(QString("links/R%1.tif").arg(i + 1, 6, 10, QChar('0')));
            QFile::link(page, link);
            IndexRecord r;
            r.SetImagePath(QFile::encodeName(link));
            r.FileSize = int32_t(QFileInfo(page).size());
            r.EnhancedPath = IndexRecord::Zeros();
            records.push_back(r);
        }
        WriteIndexFile(index, records);
    }
};

// CPU time of the calling thread: on a loaded machine the wall time of a
// frame includes the time other processes had the CPU.
qint64 ThreadCpuNs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

struct Station_ : bench::FlipWindow {
    Station_(Batch& batch, bool strip)
        : FlipWindow(batch.dir.path(), batch.index, 0, strip, QSize(1200, 900)) {}
};

Batch& FlipBatch() {
    static Batch b(4000);
    return b;
}

void Flips(benchmark::State& state, bool strip) {
    Station_ s(FlipBatch(), strip);
    int n = 1;
    for (auto _ : state) {
        if (strip) {
            // Every flip finds no thumbnail made: the worker is making them while the page flips.
            state.PauseTiming();
            s.window.Strip->Maker().Clear();
            state.ResumeTiming();
        }
        n = n % s.station.RecordCount + 1;
        if (!s.Flip(n)) {
            state.SkipWithError("view 0 did not paint");
            break;
        }
    }
    if (strip)
        state.counters["thumbnails waiting"] = s.window.Strip->Maker().Waiting();
}

void FlipWithStrip(benchmark::State& state) {
    Flips(state, true);
}
void FlipWithoutStrip(benchmark::State& state) {
    Flips(state, false);
}

std::string LoadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string one;
    in >> one;
    return one;
}

void ReportScrolling() {
    Batch batch(100000);
    Station_ s(batch, false);
    QApplication::processEvents();
    const long before = bench::StatusKb("VmRSS:");
    s.window.ShowPageStrip(true);
    QApplication::processEvents();
    PageStrip* strip = s.window.Strip;
    QScrollBar* bar = strip->verticalScrollBar();

    // 20 seconds at 60 frames a second: steady scrolling (a wheel held
    // turning) for 10 s, then jumps of a drag on the scroll bar.
    QElapsedTimer clock;
    clock.start();
    int slowFirst = 0, slowAfter = 0, frames = 0, slowCpu = 0;
    qint64 worst = 0, worstCpu = 0;
    for (int frame = 0; frame < 1200; ++frame) {
        const qint64 start = clock.nsecsElapsed();
        const qint64 cpuStart = ThreadCpuNs();
        const int step = frame < 600 ? 40 : bar->maximum() / 600;
        bar->setValue(std::min(bar->maximum(), bar->value() + step));
        strip->viewport()->repaint();
        QApplication::processEvents();
        const qint64 took = clock.nsecsElapsed() - start;
        const qint64 cpu = ThreadCpuNs() - cpuStart;
        worst = std::max(worst, took);
        worstCpu = std::max(worstCpu, cpu);
        if (cpu > 16'000'000 && start >= 1'000'000'000)
            ++slowCpu;
        ++frames;
        if (took > 16'000'000)
            ++(start < 1'000'000'000 ? slowFirst : slowAfter);
        // Wait for the next frame, taking events (thumbnails made) meanwhile.
        while (clock.nsecsElapsed() - start < 16'666'666)
            QApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    const long after = bench::StatusKb("VmRSS:");
    std::printf(
        "scrolling the strip over %d records: %d frames, %d over 16 ms in the first second, %d after it; "
        "slowest %.1f ms; on the user-interface thread's own CPU time %d frames over 16 ms after the first "
        "second, slowest %.1f ms (load average %s); %d thumbnails made and kept (%.1f MB); memory the strip "
        "adds %.1f MB "
        "(resident %.1f MB before it was shown, %.1f MB after)\n",
        s.station.RecordCount, frames, slowFirst, slowAfter, worst / 1e6, slowCpu, worstCpu / 1e6,
        LoadAverage().c_str(), s.window.Strip->Maker().Kept(),
        s.window.Strip->Maker().KeptBytes() / 1048576.0, (after - before) / 1024.0, before / 1024.0,
        after / 1024.0);
}

} // namespace

BENCHMARK(FlipWithStrip)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(FlipWithoutStrip)->Unit(benchmark::kMillisecond)->MinTime(3.0);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    ReportScrolling();
    RatioReporter reporter({std::make_pair(std::string("FlipWithStrip"), std::string("FlipWithoutStrip"))});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
