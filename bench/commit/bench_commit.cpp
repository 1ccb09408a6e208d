// Process Multiple Images over 1,000 records whose A4 pages at 300 dpi
// (2480 x 3508, G4) are to be turned a quarter, compared in one run with
// Leptonica alone turning the same files (read, turn, write in place).
// ProcessMultipleImages runs the command as the program does, with the main
// window showing each record before it is committed; NoWindow runs the same
// command on a station without a window, for the cost of the display;
// LeptonicaSafeWrite turns the files the way a crash-safe save must. Each
// run starts from freshly written files and an index that asks for the turn.
#include "app/frmMain.h"
#include "commit/CommitCommands.h"
#include "common/BenchIndex.h"
#include "common/BenchPages.h"
#include "common/RatioReporter.h"
#include "jobs/BatchJob.h"
#include "jobs/frmBatchSettings.h"
#include "platform/Clock.h"
#include "platform/Events.h"
#include "platform/ScriptedPrompts.h"
#include "store/IndexRecord.h"
#include "store/Station.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <allheaders.h>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

constexpr int Pages = 1000;

struct Batch {
    QTemporaryDir dir;
    QString index = dir.filePath("commit.idx");
    std::vector<QByteArray> drawn; // four different pages, as G4 files
    QStringList files;

    Batch() {
        for (int i = 1; i <= 4; ++i) {
            const QString path = dir.filePath(QString("drawn%1.tif").arg(i));
            bench::WriteA4Page(path, i);
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            drawn.push_back(f.readAll());
        }
        for (int i = 1; i <= Pages; ++i)
            files << dir.filePath(QString("P%1.TIF").arg(i, 4, 10, QChar('0')));
    }

    // The files as scanned and an index that turns every one a quarter.
    void Reset() {
        std::vector<IndexRecord> records;
        for (int i = 0; i < Pages; ++i) {
            QFile f(files[i]);
            f.open(QIODevice::WriteOnly | QIODevice::Truncate);
            f.write(drawn[size_t(i) % drawn.size()]);
            IndexRecord r;
            r.SetImagePath(QFile::encodeName(files[i]));
            r.EnhancedPath = IndexRecord::Zeros();
            r.RotationDegrees = 90;
            records.push_back(r);
        }
        WriteIndexFile(index, records);
    }

    // True when a sample of the files holds turned pages.
    bool Turned() const {
        for (int i : {0, Pages / 2, Pages - 1}) {
            PIX* pix = pixRead(QFile::encodeName(files[i]).constData());
            const bool ok = pix && pixGetWidth(pix) == 3508 && pixGetHeight(pix) == 2480;
            pixDestroy(&pix);
            if (!ok)
                return false;
        }
        return true;
    }
};

Batch& TheBatch() {
    static Batch b;
    return b;
}

void RunCommand(benchmark::State& state, bool withWindow) {
    Batch& batch = TheBatch();
    ScriptedPrompts prompts;
    QtEvents events;
    FakeClock clock;
    Station station{prompts, events, clock, batch.dir.path(),
                    batch.dir.filePath("registry.reg").toStdString()};
    std::unique_ptr<frmMain> window;
    if (withWindow) {
        window = std::make_unique<frmMain>(station);
        window->ForceClose = true;
        QSignalBlocker block(window->Combo1);
        window->Combo1->setCurrentText("Best Fit");
        window->show();
    }
    for (auto _ : state) {
        state.PauseTiming();
        batch.Reset();
        station.ClearRecordState();
        station.OpenIndexPath = batch.index;
        station.RecordCount = Station::CountRecords(batch.index);
        station.LoadRecord(1);
        station.ShowCurrentRecord();
        prompts.OnModal([](QDialog& d) {
            auto& range = static_cast<frmBatchSettings&>(d);
            range.txtStartingIndex->setText("1");
            range.txtEndingIndex->setText(QString::number(Pages));
            range.OKButton->click();
            return d.result();
        });
        prompts.Press(Prompts::Ok);
        prompts.Clear();
        state.ResumeTiming();

        Commit::ProcessMultipleImages(station);

        state.PauseTiming();
        // The range dialog, then the closing message and nothing else.
        if (prompts.Texts() != QStringList{"Setup Batch Processing",
                                           "This index file has been closed. All marked "
                                           "changes have been made permanent."} ||
            !batch.Turned()) {
            std::fprintf(stderr, "%s\n", qPrintable(prompts.Texts().join("\n")));
            state.SkipWithError("the command did not turn every page");
            break;
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * Pages);
    if (!window)
        UnloadBatchDialogs(station);
}

void ProcessMultipleImages(benchmark::State& state) {
    RunCommand(state, true);
}

void NoWindow(benchmark::State& state) {
    RunCommand(state, false);
}

// Turns every page with Leptonica alone: read, turn, write. With safeWrite
// each page is written beside its file, synced and renamed over it, as a
// save that survives a crash must: the share of the command's time that
// goes to keeping the files whole.
void TurnWithLeptonica(benchmark::State& state, bool safeWrite) {
    Batch& batch = TheBatch();
    for (auto _ : state) {
        state.PauseTiming();
        batch.Reset();
        state.ResumeTiming();
        for (const QString& file : batch.files) {
            const QByteArray path = QFile::encodeName(file);
            const QByteArray target = safeWrite ? path + ".turn" : path;
            PIX* pix = pixRead(path.constData());
            PIX* turned = pix ? pixRotateOrth(pix, 1) : nullptr;
            bool ok = turned && pixWriteTiff(target.constData(), turned, IFF_TIFF_G4, "w") == 0;
            if (ok && safeWrite) {
                const int fd = ::open(target.constData(), O_RDONLY | O_CLOEXEC);
                ok = fd >= 0 && ::fsync(fd) == 0;
                if (fd >= 0)
                    ::close(fd);
                ok = ok && ::rename(target.constData(), path.constData()) == 0;
            }
            if (!ok)
                state.SkipWithError("Leptonica could not turn a page");
            pixDestroy(&turned);
            pixDestroy(&pix);
        }
        state.PauseTiming();
        if (!batch.Turned()) {
            state.SkipWithError("Leptonica did not turn every page");
            break;
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * Pages);
}

void LeptonicaAlone(benchmark::State& state) {
    TurnWithLeptonica(state, false);
}
void LeptonicaSafeWrite(benchmark::State& state) {
    TurnWithLeptonica(state, true);
}

} // namespace

BENCHMARK(ProcessMultipleImages)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(NoWindow)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(LeptonicaAlone)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(LeptonicaSafeWrite)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TheBatch();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter(
        {std::make_pair(std::string("ProcessMultipleImages"), std::string("LeptonicaAlone")),
         std::make_pair(std::string("NoWindow"), std::string("LeptonicaAlone")),
         std::make_pair(std::string("LeptonicaSafeWrite"), std::string("LeptonicaAlone")),
         std::make_pair(std::string("ProcessMultipleImages"), std::string("LeptonicaSafeWrite"))});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
