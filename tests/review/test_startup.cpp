#include "app/frmMain.h"
#include "components/imageview/ImageView.h"
#include "fixtures/Fixtures.h"
#include "platform/Clock.h"
#include "platform/Events.h"
#include "platform/ScriptedPrompts.h"
#include "review/StartupCommands.h"
#include "store/Station.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using fixtures::Record;

namespace {
// A station on temporary folders with the program's data files beside it.
struct Startup_ : ::testing::Test {
    QTemporaryDir dir;
    QString programFolder = dir.filePath("prog");
    ScriptedPrompts prompts;
    ScriptedEvents events;
    FakeClock clock;
    std::string registry = dir.filePath("registry.reg").toStdString();
    std::unique_ptr<Station> station;
    std::unique_ptr<frmMain> window;

    void SetUp() override {
        QDir().mkpath(programFolder);
        for (const char* f : {"help.dat", "default.bmp", "QuickHelp.txt"})
            QFile::copy(QString(VANTREL_DATA_DIR) + "/" + f, programFolder + "/" + f);
    }
    void TearDown() override {
        if (window)
            window->ForceClose = true;
    }
    void Start() {
        station = std::make_unique<Station>(prompts, events, clock, programFolder, registry);
        window = std::make_unique<frmMain>(*station);
        window->Load();
    }
    QString Registry() { return QString::fromUtf8(fixtures::ReadBytes(QString::fromStdString(registry))); }
    void Settings(const QString& lastFile, int lastIndex) {
        SettingsStore s(registry);
        s.WriteRegSetting("Settings", "Last File", lastFile);
        s.WriteRegSetting("Settings", "Last Index", lastIndex);
    }
    QString MakeIndex(int records) {
        std::vector<IndexRecord> recs;
        for (int i = 1; i <= records; ++i)
            recs.push_back(Record(QFile::encodeName(dir.filePath(QString("P%1.TIF").arg(i)))));
        const QString path = dir.filePath("job.idx");
        fixtures::WriteIndex(path, recs);
        return path;
    }
};
} // namespace

TEST_F(Startup_, FirstStartWithEmptySettingsWritesTheTableOnce) {
    Start();
    EXPECT_EQ(window->windowTitle(), "Vantrel - No Index Loaded");
    EXPECT_EQ(window->Combo1->currentText(), "Best Fit");
    EXPECT_EQ(station->ZoomCode, -1);
    EXPECT_EQ(station->NotAvailableMessage,
              "This feature will be included with the next version of this software.");
    EXPECT_TRUE(prompts.records.empty()) << prompts.Texts().join("|").toStdString();
    EXPECT_GE(clock.Waited, 4.9); // the splash stays up for five seconds
    const QString text = Registry();
    for (const char* line : {"\"Last File\"=\"\"", "\"Last Index\"=dword:00000000", "\"Total Indexes\"=dword:00000000",
                             "\"Refresh Delay\"=dword:00000000", "\"Display Admin Tools\"=dword:00000000",
                             "\"Display Fixed Image\"=dword:00000000", "\"Backup Image\"=dword:00000000"})
        EXPECT_TRUE(text.contains(line)) << line << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains("Thumbnails"));
}

TEST_F(Startup_, ReopensTheLastIndexAtTheRememberedRecord) {
    // remembered record -> record shown
    const struct {
        int lastIndex;
        int shown;
    } table[] = {{7, 7}, {0, 1}, {25, 10}};
    for (const auto& row : table) {
        const QString idx = MakeIndex(10);
        Settings(idx, row.lastIndex);
        Start();
        EXPECT_EQ(window->windowTitle(), QString("Vantrel - job.idx - %1 of 10").arg(row.shown)) << row.lastIndex;
        EXPECT_EQ(station->HeldRecordNumber, row.shown);
        window->ForceClose = true;
        window.reset();
        station.reset();
    }
}

TEST_F(Startup_, MissingLastIndexIsReportedOnceByName) {
    Settings(dir.filePath("gone.idx"), 3);
    Start();
    ASSERT_EQ(prompts.records.size(), 1u);
    EXPECT_EQ(prompts.records[0].text, "There was an error while trying to load the last open index file.  The index "
                                        "file [" + dir.filePath("gone.idx") + "] is missing or is invalid.");
    EXPECT_EQ(prompts.records[0].title, "Vantrel");
    EXPECT_EQ(window->windowTitle(), "Vantrel - No Index Loaded");
    EXPECT_TRUE(station->OpenIndexPath.isEmpty());
}

TEST_F(Startup_, HelpFileRules) {
    const struct {
        const char* content; // nullptr: no file
        const char* message;
        int tips;
    } table[] = {
        {"2\n\"zero, with comma\",one\n\"two\"\n", nullptr, 3},
        {"5,a,b,c\n", "Help file is corrupted.  Please reinstall.", 3},
        {"", "Help file is corrupted.  Please reinstall.", 0},
        {nullptr, "The help file for this program is not available.  If this program does not run smoothly, please "
                  "reinstall it.", 0},
    };
    for (const auto& row : table) {
        QFile::remove(programFolder + "/help.dat");
        if (row.content)
            fixtures::WriteBytes(programFolder + "/help.dat", row.content);
        prompts.Clear();
        clock.Waited = 0;
        Start();
        if (row.message) {
            ASSERT_EQ(prompts.records.size(), 1u);
            EXPECT_EQ(prompts.records[0].text, row.message);
        } else {
            EXPECT_TRUE(prompts.records.empty());
            EXPECT_EQ(station->StatusTips.value(0), "zero, with comma");
            EXPECT_EQ(station->StatusTips.value(2), "two");
        }
        EXPECT_EQ(station->StatusTips.size(), row.tips);
        // A short file ends the start-up before the splash wait.
        const bool shortFile = row.message && QString(row.message).startsWith("Help file");
        EXPECT_EQ(clock.Waited > 0, !shortFile);
        window->ForceClose = true;
        window.reset();
        station.reset();
    }
}

TEST_F(Startup_, LoadIndexAndCloseIndex) {
    const QString idx = MakeIndex(3);
    Start();
    prompts.ChooseFile(""); // cancelled dialog changes nothing
    window->cmLoad->trigger();
    EXPECT_EQ(window->windowTitle(), "Vantrel - No Index Loaded");
    EXPECT_EQ(prompts.records.back().text, "Index Files (*.idx)|*.idx|All Files (*.*)|*.*");

    prompts.ChooseFile(idx);
    window->cmLoad->trigger();
    EXPECT_EQ(window->windowTitle(), "Vantrel - job.idx - 1 of 3");
    EXPECT_EQ(window->Panel[0]->text(), "File not found: " + dir.filePath("P1.TIF"));
    EXPECT_EQ(window->Panel[1]->text(), "N/A");
    EXPECT_FALSE(window->mcPrintImage->isEnabled());

    station->LoadRecord(2);
    station->CurrentRecord.RotationDegrees = 90; // not stored: Close Index abandons it
    window->mcClose->trigger();
    EXPECT_EQ(window->windowTitle(), "Vantrel - No Index Loaded");
    EXPECT_EQ(fixtures::ReadIndex(idx)[1].RotationDegrees, 0);
    EXPECT_TRUE(Registry().contains("\"Last Index\"=dword:00000002"));
    EXPECT_TRUE(Registry().contains("\"Total Indexes\"=dword:00000003"));
    EXPECT_FALSE(window->ImageView1[0]->isVisibleTo(window.get()));
}

TEST_F(Startup_, ShutdownWritesSettingsEvenWhenTheOperatorStays) {
    Start();
    window->mcShowNags->trigger();
    window->mcShowAdminTools->trigger();
    EXPECT_TRUE(window->mcAdminTools->isEnabled());
    prompts.Press(Prompts::Cancel);
    EXPECT_FALSE(window->close());
    ASSERT_FALSE(prompts.records.empty());
    EXPECT_EQ(prompts.records.back().text, "Are you sure that you want to close this program?");
    EXPECT_EQ(prompts.records.back().title, "- Exit Program-");
    EXPECT_EQ(prompts.records.back().buttons, Prompts::OkCancel);
    EXPECT_TRUE(Registry().contains("\"Display Admin Tools\"=dword:ffffffff"));
    prompts.Press(Prompts::Ok);
    EXPECT_TRUE(window->close());
}

TEST_F(Startup_, SetDelay) {
    Start();
    station->RefreshDelay = 25000;
    prompts.Type("0.3");
    window->mcDelay->trigger();
    EXPECT_EQ(prompts.records.back().proposed, "2.5");
    EXPECT_EQ(prompts.records.back().text, "New refresh delay?");
    EXPECT_EQ(station->RefreshDelay, 3000);
    for (const char* bad : {"abc", ""}) {
        prompts.Type(bad);
        window->mcDelay->trigger();
        EXPECT_EQ(station->RefreshDelay, 3000) << bad;
    }
    prompts.CancelInput();
    window->mcDelay->trigger();
    EXPECT_EQ(station->RefreshDelay, 3000);
}

TEST_F(Startup_, SettingsTableIsReadBack) {
    SettingsStore s(registry);
    s.WriteRegSetting("Settings", "Display Admin Tools", true);
    s.WriteRegSetting("Settings", "Display Fixed Image", 2);
    s.WriteRegSetting("Settings", "Refresh Delay", 40000);
    Start();
    EXPECT_TRUE(window->mcShowAdminTools->isChecked());
    EXPECT_TRUE(window->mcAdminTools->isEnabled());
    EXPECT_TRUE(window->mcFixed[2]->isChecked());
    EXPECT_FALSE(window->mcFixed[0]->isChecked());
    EXPECT_EQ(station->RefreshDelay, 40000);
}
