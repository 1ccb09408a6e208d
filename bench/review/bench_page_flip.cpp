#include "common/BenchIndex.h"
#include "common/BenchPages.h"
#include "common/FlipWindow.h"
// Page flip at Best Fit on A4 pages at 300 dpi (2480 x 3508, G4): LoadRecord
// and ShowCurrentRecord until view 0 has painted the new page offscreen,
// compared in one run with a bare Leptonica decode of the same files.
// PageFlip steps between neighbouring records, whose pages the display
// decodes ahead on a worker thread while the operator looks at the page;
// PageJump steps between records two apart, so every flip decodes on the
// spot; PageFlipBackToBack steps between neighbours without a pause, so the
// decode ahead has only the paint to hide behind. Before the benchmarks the
// peak memory of the process is printed with both views showing such a page.
#include "app/frmMain.h"
#include "common/RatioReporter.h"
#include "components/imageview/ImageView.h"
#include "platform/Clock.h"
#include "platform/Events.h"
#include "platform/ScriptedPrompts.h"
#include "store/IndexRecord.h"
#include "store/Station.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <QThread>
#include <allheaders.h>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace {

struct Batch {
    QTemporaryDir dir;
    QString index = dir.filePath("flip.idx");
    QStringList pages;
    Batch() {
        // Records 1 to 4 name four files with two different pages, so that
        // every step loads another file.
        QStringList drawn;
        for (int i = 1; i <= 2; ++i) {
            const QString path = dir.filePath(QString("P%1.TIF").arg(i));
            bench::WriteA4Page(path, i);
            drawn << path;
        }
        pages = drawn;
        QFile::copy(drawn[1], dir.filePath("P3.TIF"));
        QFile::copy(drawn[0], dir.filePath("P4.TIF"));
        pages << dir.filePath("P3.TIF") << dir.filePath("P4.TIF");
        std::vector<IndexRecord> records;
        for (int i = 0; i < 4; ++i) {
            IndexRecord r;
            r.SetImagePath(QFile::encodeName(pages[i]));
            // Record 2 has page 1 as its enhanced image, for the memory figure.
            if (i == 1) {
                r.Enhanced = -1;
                r.SetEnhancedPath(QFile::encodeName(pages[0]));
            } else {
                r.EnhancedPath = IndexRecord::Zeros();
            }
            records.push_back(r);
        }
        WriteIndexFile(index, records);
    }
};

Batch& TheBatch() {
    static Batch b;
    return b;
}

struct Station_ : bench::FlipWindow {
    explicit Station_(int16_t fixedImageMode)
        : FlipWindow(TheBatch().dir.path(), TheBatch().index, fixedImageMode) {}
};

// Flips between records a and b; with `look`, the operator looks at each
// page for 30 ms (not timed) before the next flip, as the decodes ahead assume.
void Flips(benchmark::State& state, int a, int b, bool look) {
    Station_ s(0);
    s.Flip(a);
    int n = a;
    for (auto _ : state) {
        n = n == a ? b : a;
        if (!s.Flip(n)) {
            state.SkipWithError("view 0 did not paint");
            break;
        }
        if (look) {
            state.PauseTiming();
            QThread::msleep(30);
            QApplication::processEvents();
            state.ResumeTiming();
        }
    }
    if (s.window.ImageView1[0]->Decodes() < int(state.iterations()))
        state.SkipWithError("a flip did not decode");
}

void PageFlip(benchmark::State& state) {
    Flips(state, 1, 2, true);
}

void PageJump(benchmark::State& state) {
    Flips(state, 1, 3, true);
}

void PageFlipBackToBack(benchmark::State& state) {
    Flips(state, 1, 2, false);
}

void BareDecode(benchmark::State& state) {
    const std::string files[2] = {QFile::encodeName(TheBatch().pages[0]).toStdString(),
                                  QFile::encodeName(TheBatch().pages[2]).toStdString()};
    int n = 0;
    for (auto _ : state) {
        PIX* pix = pixRead(files[n].c_str());
        benchmark::DoNotOptimize(pix);
        pixDestroy(&pix);
        n = 1 - n;
    }
}

void ReportMemory() {
    // Start the peak over from here: the page drawing of the batch is not the station's.
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = bench::StatusKb("VmRSS:");
    Station_ s(1); // side by side: record 2 shows its page and, in view 1, its enhanced page
    s.Flip(2);
    const bool both = s.window.ImageView1[0]->HasImage() && s.window.ImageView1[1]->HasImage() &&
                      s.window.ImageView1[1]->isVisible();
    std::printf("memory with both views showing a 2480 x 3508 G4 page%s: peak %.1f MB, resident %.1f MB "
                "(resident %.1f MB before the window was made)\n",
                both ? "" : " (VIEW 1 EMPTY)", bench::StatusKb("VmHWM:") / 1024.0,
                bench::StatusKb("VmRSS:") / 1024.0, before / 1024.0);
}

} // namespace

BENCHMARK(PageFlip)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(PageJump)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(PageFlipBackToBack)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BareDecode)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TheBatch();
    benchmark::Initialize(&argc, argv);
    ReportMemory(); // first, before the benchmarks leave their heap behind
    RatioReporter reporter({std::make_pair(std::string("PageFlip"), std::string("BareDecode")),
                            std::make_pair(std::string("PageJump"), std::string("BareDecode")),
                            std::make_pair(std::string("PageFlipBackToBack"), std::string("BareDecode"))});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
