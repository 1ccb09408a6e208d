// The real program under an X server, driven by keystrokes through xdotool:
// it reopens the index named in its settings, the operator turns, marks and
// deletes record 1 and moves about, then leaves through File, Exit. The index
// file and the settings file are checked afterwards.
//
// scripts/test starts Xvfb and exports VANTREL_E2E_DISPLAY; without it the
// test starts an Xvfb of its own, and is skipped only when none can start.
#include "components/pagemaker/PageMaker.h"
#include "fixtures/Fixtures.h"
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

// Runs xdotool; its standard output, or nothing when it failed.
QString Xdo(const QStringList& args, const QString& display, int timeoutMs = 15000) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display);
    p.setProcessEnvironment(env);
    p.start("xdotool", args);
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

bool ServerAnswers(const QString& display) {
    if (display.isEmpty())
        return false;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display);
    p.setProcessEnvironment(env);
    p.start("xdotool", {"getmouselocation"});
    return p.waitForFinished(5000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// An X server: the one scripts/test started, else one of our own.
struct XServer {
    QString display;
    std::unique_ptr<QProcess> own;
    QString why; // when there is none

    XServer() {
        const QString given = qEnvironmentVariable("VANTREL_E2E_DISPLAY");
        if (ServerAnswers(given)) {
            display = given;
            return;
        }
        if (QStandardPaths::findExecutable("Xvfb").isEmpty()) {
            why = "no X server: VANTREL_E2E_DISPLAY is not set or not answering, and Xvfb is not installed";
            return;
        }
        for (int n = 150; n < 200 && display.isEmpty(); ++n) {
            if (QFile::exists(QString("/tmp/.X11-unix/X%1").arg(n)) || QFile::exists(QString("/tmp/.X%1-lock").arg(n)))
                continue;
            own = std::make_unique<QProcess>();
            own->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            own->start("Xvfb", {QString(":%1").arg(n), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
            const QString candidate = QString(":%1").arg(n);
            own->waitForStarted(5000);
            for (int i = 0; i < 100 && own->state() == QProcess::Running; ++i) {
                if (ServerAnswers(candidate)) {
                    display = candidate;
                    return;
                }
                QThread::msleep(100);
            }
            own->kill();
            own->waitForFinished();
            own.reset();
        }
        why = "no X server: Xvfb could not be started";
    }
    ~XServer() {
        if (own) {
            own->terminate();
            if (!own->waitForFinished(5000))
                own->kill();
        }
    }
};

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
    void Key(const std::string& window, const QString& key) {
        Xdo({"windowfocus", "--sync", QString::fromStdString(window)}, display);
        Xdo({"key", key}, display);
        QThread::msleep(700);
    }
};

} // namespace

TEST(EndToEnd, KeysTurnMarkAndDeleteTheRecordAndTheSettingsRememberTheIndex) {
    XServer x;
    if (x.display.isEmpty())
        GTEST_SKIP() << x.why.toStdString();
    ASSERT_FALSE(QStandardPaths::findExecutable("xdotool").isEmpty()) << "xdotool is needed (scripts/setup installs it)";

    QTemporaryDir dir;
    const QString index = dir.filePath("e2e.idx");
    std::vector<IndexRecord> records;
    for (int n = 1; n <= 4; ++n) {
        PageMaker::PageSpec page;
        page.width = 850;
        page.height = 1100;
        page.textLines = 12;
        page.seed = uint32_t(n);
        page.title = QString("Page %1").arg(n);
        const QString image = dir.filePath(QString("P%1.TIF").arg(n, 4, 10, QChar('0')));
        PageMaker::WritePage(PageMaker::DrawPage(page), fixtures::Native(image), PageMaker::Format::TiffG4, 100);
        IndexRecord r = fixtures::Record(QFile::encodeName(image));
        r.FileSize = int32_t(QFileInfo(image).size());
        records.push_back(r);
    }
    fixtures::WriteIndex(index, records);
    const QString registry = dir.filePath("registry.reg");
    {
        SettingsStore settings(QFile::encodeName(registry).toStdString());
        settings.WriteRegSetting("Settings", "Last File", index);
        settings.WriteRegSetting("Settings", "Last Index", 1);
    }

    Program vantrel;
    vantrel.display = x.display;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", x.display);
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("VANTREL_REGISTRY", registry);
    env.insert("HOME", dir.path());
    env.insert("XDG_RUNTIME_DIR", dir.path());
    vantrel.process.setProcessEnvironment(env);
    vantrel.process.setWorkingDirectory(dir.path());
    vantrel.process.setProcessChannelMode(QProcess::MergedChannels);
    vantrel.process.start(VANTREL_PROGRAM, QStringList{});
    ASSERT_TRUE(vantrel.process.waitForStarted(10000));
    const auto output = [&] { return QString::fromLocal8Bit(vantrel.process.readAll()).toStdString(); };

    // The splash keeps the window back for five seconds.
    const std::string window = vantrel.WaitForWindow("Vantrel - e2e.idx - 1 of 4", 60000);
    ASSERT_FALSE(window.empty()) << output();

    vantrel.Key(window, "6");      // turn right
    vantrel.Key(window, "r");      // mark for rescan
    vantrel.Key(window, "period"); // delete: stores record 1 and moves on
    EXPECT_EQ(vantrel.WaitForWindow("Vantrel - e2e.idx - 2 of 4", 10000), window);
    vantrel.Key(window, "2");
    EXPECT_EQ(vantrel.WaitForWindow("Vantrel - e2e.idx - 3 of 4", 10000), window);
    vantrel.Key(window, "8");
    EXPECT_EQ(vantrel.WaitForWindow("Vantrel - e2e.idx - 2 of 4", 10000), window);
    EXPECT_EQ(vantrel.Title(window), "Vantrel - e2e.idx - 2 of 4");

    // File, Exit.
    Xdo({"windowfocus", "--sync", QString::fromStdString(window)}, x.display);
    Xdo({"key", "alt+f"}, x.display);
    QThread::msleep(700);
    Xdo({"key", "x"}, x.display);
    const bool ended = vantrel.process.waitForFinished(30000);
    if (!ended) {
        vantrel.process.kill();
        vantrel.process.waitForFinished();
    }
    ASSERT_TRUE(ended) << "the program did not close: " << output();
    EXPECT_EQ(vantrel.process.exitStatus(), QProcess::NormalExit) << output();

    // Record 1 carries the turn and both marks; every other byte is as written.
    std::vector<IndexRecord> expected = records;
    expected[0].RotationDegrees = 90;
    expected[0].MarkedForRescan = -1;
    expected[0].Deleted = -1;
    const QString expectedPath = dir.filePath("expected.idx");
    fixtures::WriteIndex(expectedPath, expected);
    EXPECT_EQ(fixtures::ReadBytes(index), fixtures::ReadBytes(expectedPath));

    SettingsStore settings(QFile::encodeName(registry).toStdString());
    EXPECT_EQ(settings.ReadRegSetting("Settings", "Last File", QString()).toString().toStdString(),
              index.toStdString());
    EXPECT_EQ(settings.ReadRegSetting("Settings", "Last Index", 0).toInt(), 2);
    EXPECT_EQ(settings.ReadRegSetting("Settings", "Total Indexes", 0).toInt(), 4);
}
