/*
 * Runs the index maker against a temporary folder and records everything it tells its progress
 * dialog. A test lays out files with File and Dir, adjusts the run from Options and passes it to
 * Run, then compares the records read back from the index with those built by Expected. The
 * station, the recording dialog and the totals belong to the fixture, so several runs in one test
 * share them, while each test gets a new folder.
 */
#pragma once
#include "fixtures/Fixtures.h"
#include "indexing/IndexMaker.h"
#include "indexing/IndexMakerUi.h"
#include "platform/Clock.h"
#include "platform/Events.h"
#include "platform/ScriptedPrompts.h"
#include "store/Station.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

// Records every line the run writes into the progress dialog; Cancel is a
// flag that a hook may set from inside a yield.
struct RecordingUi : IndexMakerUi {
    QStringList steps; // RunStarting, ShowProgress, RunEnded, HideProgress
    QStringList doing, file, took, est;
    // Each pair holds the maximum first and the value second, as SetBar receives them.
    std::vector<std::pair<double, double>> bars;
    bool canceled = false;
    long yields = 0;
    std::function<void(RecordingUi&)> onYield;

    void RunStarting() override {
        steps << "RunStarting";
        // A cancel set before the run is wiped here, so a test has to set it during the run,
        // usually from onYield.
        canceled = false;
    }
    void ShowProgress() override { steps << "ShowProgress"; }
    void RunEnded() override { steps << "RunEnded"; }
    void HideProgress() override { steps << "HideProgress"; }
    void SetDoing(const QString& t) override { doing << t; }
    void SetFile(const QString& t) override { file << t; }
    void SetTimeTook(const QString& t) override { took << t; }
    void SetEstTime(const QString& t) override { est << t; }
    void SetBar(double max, double value) override { bars.emplace_back(max, value); }
    bool Canceled() override { return canceled; }
    void YieldEvents() override {
        // Counted before the hook is called, so a hook can act on a certain yield: it sees 1 on
        // the first.
        ++yields;
        if (onYield)
            onYield(*this);
    }
};

// A station on a temporary folder and a tree of image files below it.
struct IndexMakerTest : ::testing::Test {
    QTemporaryDir dir;
    ScriptedPrompts prompts;
    ScriptedEvents events;
    FakeClock clock;
    // Declared after the prompts, events and clock it is built on, so it is destroyed before them.
    std::unique_ptr<Station> station;
    RecordingUi ui;
    IndexTotals totals;
    QString root;

    void SetUp() override {
        station = std::make_unique<Station>(prompts, events, clock, dir.filePath("prog"),
                                            dir.filePath("registry.reg").toStdString());
        root = dir.filePath("scans");
        QDir().mkpath(root);
    }

    // A file under the root with a name of raw bytes and `size` bytes of content.
    QByteArray File(const QByteArray& relative, int size = 10) {
        const QByteArray path = QFile::encodeName(root) + "/" + relative;
        // Uses the system call because the name may hold bytes that would not survive a trip
        // through QString. An existing file is replaced, and a subfolder has to be made with Dir
        // first.
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        EXPECT_GE(fd, 0) << path.constData();
        const QByteArray content(size, 'x');
        EXPECT_EQ(::write(fd, content.constData(), size_t(size)), size);
        ::close(fd);
        return path;
    }
    QByteArray Dir(const QByteArray& relative) {
        const QByteArray path = QFile::encodeName(root) + "/" + relative;
        EXPECT_TRUE(QDir().mkpath(QFile::decodeName(path)));
        return path;
    }

    IndexRun Options(const QString& indexName = "MyIndex") {
        IndexRun run;
        run.Directory = root;
        run.IndexName = indexName;
        return run;
    }
    // Every call makes a new IndexMaker, but the ui lists are not cleared, so a second run adds to
    // what the first recorded.
    int32_t Run(const IndexRun& run) {
        IndexMaker maker(*station, ui, totals);
        return maker.Run(run);
    }
    QString IndexFile(const QString& name = "MyIndex") { return root + "/" + name + ".idx"; }
    std::vector<IndexRecord> Records(const QString& name = "MyIndex") {
        return fixtures::ReadIndex(IndexFile(name));
    }

    static IndexRecord Expected(const QByteArray& path, int32_t size, const QByteArray& companion = {}) {
        IndexRecord r;
        r.FileSize = size;
        r.SetImagePath(path);
        // The enhanced path is filled with Zeros unless a companion is given; then it is replaced
        // and Enhanced becomes -1.
        r.EnhancedPath = IndexRecord::Zeros();
        if (!companion.isEmpty()) {
            r.Enhanced = -1;
            r.SetEnhancedPath(companion);
        }
        return r;
    }
};
