// The real program under an X server, driven by keystrokes and clicks
// through xdotool: it reopens the index named in its settings, the operator
// turns, marks and deletes record 1, moves about, turns record 2 and leaves
// through File, Exit; or runs a batch enhancement and pauses, resumes and
// cancels it in its progress dialog. The index file and the settings file are
// checked afterwards.
//
// scripts/test starts Xvfb and exports VANTREL_E2E_DISPLAY; without it the
// test starts an Xvfb of its own, and is skipped only when none can start.
#include "components/pagemaker/PageMaker.h"
#include "fixtures/Fixtures.h"
#include "fixtures/XServer.h"
#include "platform/SettingsStore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using fixtures::Xdo;
using fixtures::XServer;

namespace {

// A title as an xdotool (POSIX extended) pattern that matches only itself.
QString ExactPattern(const QString& title) {
    QString out = "^";
    for (const QChar c : title) {
        if (QString(".[]()*+?{}|^$\\").contains(c))
            out += '\\';
        out += c;
    }
    return out + "$";
}

struct Program {
    QProcess process;
    QString display;

    // The first mapped window whose title matches exactly, waiting up to the timeout.
    std::string WaitForWindow(const QString& title, int timeoutMs) {
        QElapsedTimer t;
        t.start();
        const QString pattern = ExactPattern(title);
        while (t.elapsed() < timeoutMs && process.state() == QProcess::Running) {
            // Visible only: the window exists, unmapped, while the splash is up.
            const QString ids = Xdo({"search", "--onlyvisible", "--name", pattern}, display);
            if (!ids.isEmpty())
                return ids.split('\n').first().toStdString();
            QThread::msleep(100);
        }
        return {};
    }
    std::string Title(const std::string& window) {
        return Xdo({"getwindowname", QString::fromStdString(window)}, display).toStdString();
    }
    // Gives the main window the keyboard focus (there is no window manager)
    // and types one key, then lets the program finish the command.
    void Key(const std::string& window, const QString& key, int settleMs = 700) {
        Xdo({"windowfocus", "--sync", QString::fromStdString(window)}, display);
        Xdo({"key", key}, display);
        QThread::msleep(settleMs);
    }
    // Clicks a window at a point given as fractions of its width and height
    // (negative: pixels from the right or bottom edge).
    void Click(const std::string& window, double x, double y) {
        const QString w = QString::fromStdString(window);
        int width = 0, height = 0;
        for (const QString& line : Xdo({"getwindowgeometry", "--shell", w}, display).split('\n')) {
            if (line.startsWith("WIDTH="))
                width = line.mid(6).toInt();
            if (line.startsWith("HEIGHT="))
                height = line.mid(7).toInt();
        }
        const auto at = [](double f, int size) {
            return QString::number(f < 0 ? size + int(f) : int(f * size));
        };
        Xdo({"mousemove", "--window", w, at(x, width), at(y, height)}, display);
        Xdo({"click", "1"}, display);
    }
    // Starts the program on its own settings file in `folder`.
    bool Start(const QString& registry, const QString& folder) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display);
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("VANTREL_REGISTRY", registry);
        env.insert("HOME", folder);
        env.insert("XDG_RUNTIME_DIR", folder);
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(folder);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(VANTREL_PROGRAM, QStringList{});
        return process.waitForStarted(10000);
    }
    std::string Output() { return QString::fromLocal8Bit(process.readAll()).toStdString(); }
    // File, Exit; true when the program ended by itself.
    bool Exit(const std::string& window) {
        Xdo({"windowfocus", "--sync", QString::fromStdString(window)}, display);
        Xdo({"key", "alt+f"}, display);
        QThread::msleep(700);
        Xdo({"key", "x"}, display);
        const bool ended = process.waitForFinished(30000);
        if (!ended) {
            process.kill();
            process.waitForFinished();
        }
        return ended && process.exitStatus() == QProcess::NormalExit;
    }
};

// An index of `count` pages P0001.TIF... in `folder`, named in a settings file
// there as the last index, at record 1. Returns the settings file.
QString MakeJob(const QString& folder, int count, std::vector<IndexRecord>& records) {
    for (int n = 1; n <= count; ++n) {
        PageMaker::PageSpec page;
        page.width = 850;
        page.height = 1100;
        page.textLines = 12;
        page.seed = uint32_t(n);
        page.title = QString("Page %1").arg(n);
        const QString image = folder + QString("/P%1.TIF").arg(n, 4, 10, QChar('0'));
        PageMaker::WritePage(PageMaker::DrawPage(page), fixtures::Native(image), PageMaker::Format::TiffG4,
                             100);
        IndexRecord r = fixtures::Record(QFile::encodeName(image));
        r.FileSize = int32_t(QFileInfo(image).size());
        records.push_back(r);
    }
    const QString index = folder + "/e2e.idx";
    fixtures::WriteIndex(index, records);
    const QString registry = folder + "/registry.reg";
    SettingsStore settings(QFile::encodeName(registry).toStdString());
    settings.WriteRegSetting("Settings", "Last File", index);
    settings.WriteRegSetting("Settings", "Last Index", 1);
    return registry;
}

} // namespace

TEST(EndToEnd, KeysTurnMarkAndDeleteTheRecordAndTheSettingsRememberTheIndex) {
    XServer x;
    if (x.display.isEmpty())
        GTEST_SKIP() << x.why.toStdString();
    ASSERT_FALSE(QStandardPaths::findExecutable("xdotool").isEmpty())
        << "xdotool is needed (scripts/setup installs it)";

    QTemporaryDir dir;
    const QString index = dir.filePath("e2e.idx");
    std::vector<IndexRecord> records;
    const QString registry = MakeJob(dir.path(), 4, records);

    Program vantrel;
    vantrel.display = x.display;
    ASSERT_TRUE(vantrel.Start(registry, dir.path()));

    // The splash keeps the window back for five seconds.
    const std::string window = vantrel.WaitForWindow("Vantrel - e2e.idx - 1 of 4", 60000);
    ASSERT_FALSE(window.empty()) << vantrel.Output();

    vantrel.Key(window, "6");      // turn right
    vantrel.Key(window, "r");      // mark for rescan
    vantrel.Key(window, "period"); // delete: stores record 1 and moves on
    EXPECT_EQ(vantrel.WaitForWindow("Vantrel - e2e.idx - 2 of 4", 10000), window);
    vantrel.Key(window, "2");
    EXPECT_EQ(vantrel.WaitForWindow("Vantrel - e2e.idx - 3 of 4", 10000), window);
    vantrel.Key(window, "8");
    EXPECT_EQ(vantrel.WaitForWindow("Vantrel - e2e.idx - 2 of 4", 10000), window);
    // Page Down, End and Home beside the keypad keys.
    vantrel.Key(window, "Next");
    EXPECT_EQ(vantrel.WaitForWindow("Vantrel - e2e.idx - 3 of 4", 10000), window);
    vantrel.Key(window, "End");
    EXPECT_EQ(vantrel.WaitForWindow("Vantrel - e2e.idx - 4 of 4", 10000), window);
    vantrel.Key(window, "Home");
    EXPECT_EQ(vantrel.WaitForWindow("Vantrel - e2e.idx - 1 of 4", 10000), window);
    vantrel.Key(window, "Next");
    EXPECT_EQ(vantrel.WaitForWindow("Vantrel - e2e.idx - 2 of 4", 10000), window);
    EXPECT_EQ(vantrel.Title(window), "Vantrel - e2e.idx - 2 of 4");
    // The last decision, on the record still on screen, must survive the exit.
    vantrel.Key(window, "6");

    ASSERT_TRUE(vantrel.Exit(window)) << "the program did not close: " << vantrel.Output();

    // Record 1 carries the turn and both marks, record 2 the turn made just
    // before the exit; every other byte is as written.
    std::vector<IndexRecord> expected = records;
    expected[0].RotationDegrees = 90;
    expected[0].MarkedForRescan = -1;
    expected[0].Deleted = -1;
    expected[1].RotationDegrees = 90;
    const QString expectedPath = dir.filePath("expected.idx");
    fixtures::WriteIndex(expectedPath, expected);
    EXPECT_EQ(fixtures::ReadBytes(index), fixtures::ReadBytes(expectedPath));

    SettingsStore settings(QFile::encodeName(registry).toStdString());
    EXPECT_EQ(settings.ReadRegSetting("Settings", "Last File", QString()).toString().toStdString(),
              index.toStdString());
    EXPECT_EQ(settings.ReadRegSetting("Settings", "Last Index", 0).toInt(), 2);
    EXPECT_EQ(settings.ReadRegSetting("Settings", "Total Indexes", 0).toInt(), 4);
    // The window's size is kept for the next start.
    EXPECT_GT(settings.ReadRegSetting("Settings", "Window Width", 0).toInt(), 0);
    EXPECT_GT(settings.ReadRegSetting("Settings", "Window Height", 0).toInt(), 0);
}

// A batch enhancement owns the main window; its progress dialog answers the
// first click on Pause, on Resume and on Cancel, and the last record the job
// handled is in the index once the operator leaves.
TEST(EndToEnd, BatchJobOwnsTheWindowAndItsDialogAnswersTheFirstClick) {
    XServer x;
    if (x.display.isEmpty())
        GTEST_SKIP() << x.why.toStdString();
    ASSERT_FALSE(QStandardPaths::findExecutable("xdotool").isEmpty())
        << "xdotool is needed (scripts/setup installs it)";

    QTemporaryDir dir;
    const int count = 40;
    std::vector<IndexRecord> records;
    const QString registry = MakeJob(dir.path(), count, records);
    Program vantrel;
    vantrel.display = x.display;
    ASSERT_TRUE(vantrel.Start(registry, dir.path()));
    const QString first = QString("Vantrel - e2e.idx - 1 of %1").arg(count);
    const std::string window = vantrel.WaitForWindow(first, 60000);
    ASSERT_FALSE(window.empty()) << vantrel.Output();

    // Tools, Batch Processing, Batch Enhance, Current Settings; OK on the range 1 to the end.
    for (const char* key : {"alt+t", "b", "e", "s"})
        vantrel.Key(window, key, 300);
    const std::string range = vantrel.WaitForWindow("Setup Batch Processing", 10000);
    ASSERT_FALSE(range.empty()) << vantrel.Output();
    vantrel.Key(range, "Return", 0);

    // The bottom row of the progress dialog: Cancel on the left, Pause in the middle.
    const double row = -18, cancel = 0.1, pause = 0.47;
    const std::string progress = vantrel.WaitForWindow("Vantrel - Enhancement Status", 10000);
    ASSERT_FALSE(progress.empty()) << vantrel.Output();
    vantrel.Click(progress, pause, row);
    ASSERT_EQ(vantrel.WaitForWindow("Vantrel - Enhancement Paused", 5000), progress)
        << "Pause took no first click";
    const std::string paused = vantrel.Title(window);
    const int pausedAt = QString::fromStdString(paused).section(' ', 4, 4).toInt();
    EXPECT_GE(pausedAt, 1) << paused;
    // Paused, the main window still takes no key.
    vantrel.Key(window, "2");
    vantrel.Key(window, "6");
    EXPECT_EQ(vantrel.Title(window), paused);
    EXPECT_EQ(vantrel.Title(progress), "Vantrel - Enhancement Paused");

    vantrel.Click(progress, pause, row);
    EXPECT_EQ(vantrel.WaitForWindow("Vantrel - Enhancement Status", 5000), progress)
        << "Resume took no first click";
    vantrel.Click(progress, cancel, row);
    const std::string done = vantrel.WaitForWindow("Batch Processing - Intelligent Cropping", 10000);
    ASSERT_FALSE(done.empty()) << "Cancel took no first click: " << vantrel.Output();
    vantrel.Key(done, "Return");
    ASSERT_TRUE(vantrel.Exit(window)) << "the program did not close: " << vantrel.Output();

    // The records up to the cancel carry their own enhanced image, the paused
    // one included; none after it; the last one handled is in the file.
    const std::vector<IndexRecord> after = fixtures::ReadIndex(dir.filePath("e2e.idx"));
    ASSERT_EQ(after.size(), size_t(count));
    int enhanced = 0;
    while (enhanced < count && after[size_t(enhanced)].Enhanced == -1)
        ++enhanced;
    EXPECT_GE(enhanced, pausedAt);
    EXPECT_LT(enhanced, count) << "the cancel came after the last record";
    for (int k = 0; k < count; ++k) {
        const QString fix = QFile::decodeName(records[size_t(k)].ImagePathTrimmed()) + ".fix";
        EXPECT_EQ(after[size_t(k)].Enhanced, k < enhanced ? -1 : 0) << "record " << k + 1;
        EXPECT_EQ(QFileInfo(fix).size() > 0, k < enhanced) << fix.toStdString();
        if (k < enhanced) {
            EXPECT_EQ(QFile::decodeName(after[size_t(k)].EnhancedPathTrimmed()), fix);
        }
    }
}
