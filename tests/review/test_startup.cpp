/*
 * Runs the main window and its station on a temporary program folder, from start-up with its
 * settings, help file, splash and last index through to closing, and tests the refresh delay on
 * the way. Start builds the station, then the window on top of it, and Load does the start-up, so
 * settings, index files and scripted answers it needs must be in place before. What the program
 * kept is checked in the settings file and in the index bytes.
 */
#include "app/frmMain.h"
#include "components/imageview/ImageView.h"
#include "fixtures/Fixtures.h"
#include "fixtures/LocaleScope.h"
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
#include <stdexcept>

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
    // Declared before window, so that the window, which works on the station, is destroyed first.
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
    // Assigning a new station destroys the old one, so a test that starts again must reset the
    // earlier window before calling this.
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
    // Writes job.idx with records that name P1.TIF, P2.TIF and so on, without creating these
    // images. Each call overwrites the same path and so undoes what an earlier case stored there.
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

// A first start fills in the missing settings without any message. The file is compared as text
// because its form matters too: numbers are eight hexadecimal digits and strings stand in quotes.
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
    for (const char* line :
         {"\"Last File\"=\"\"", "\"Last Index\"=dword:00000000", "\"Total Indexes\"=dword:00000000",
          "\"Refresh Delay\"=dword:00000000", "\"Display Admin Tools\"=dword:00000000",
          "\"Display Fixed Image\"=dword:00000000", "\"Backup Image\"=dword:00000000"})
        EXPECT_TRUE(text.contains(line)) << line << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains("Thumbnails"));
}

// The remembered number is brought into the range of the index. With ten records 7 is kept, 0
// becomes 1 and 25 becomes 10.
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
        EXPECT_EQ(window->windowTitle(), QString("Vantrel - job.idx - %1 of 10").arg(row.shown))
            << row.lastIndex;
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
    EXPECT_EQ(prompts.records[0].text,
              "There was an error while trying to load the last open index file.  The index "
              "file [" +
                  dir.filePath("gone.idx") + "] is missing or is invalid.");
    EXPECT_EQ(prompts.records[0].title, "Vantrel");
    EXPECT_EQ(window->windowTitle(), "Vantrel - No Index Loaded");
    EXPECT_TRUE(station->OpenIndexPath.isEmpty());
}

// help.dat begins with the highest tip number, not with the count: 2 announces tips 0 to 2. Commas
// and line ends separate tips, but a comma inside quotes belongs to the tip. The second file
// announces 5, which means six tips, and holds three; these are kept although the file is reported
// as corrupted.
TEST_F(Startup_, HelpFileRules) {
    const struct {
        const char* content; // nullptr: no file
        const char* message;
        int tips;
    } table[] = {
        {"2\n\"zero, with comma\",one\n\"two\"\n", nullptr, 3},
        {"5,a,b,c\n", "Help file is corrupted.  Please reinstall.", 3},
        {"", "Help file is corrupted.  Please reinstall.", 0},
        {nullptr,
         "The help file for this program is not available.  If this program does not run smoothly, please "
         "reinstall it.",
         0},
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
    // The index names an image that does not exist, so the panel reports it and printing is
    // disabled.
    EXPECT_EQ(window->Panel[0]->text(), "File not found: " + dir.filePath("P1.TIF"));
    EXPECT_EQ(window->Panel[1]->text(), "N/A");
    EXPECT_FALSE(window->mcPrintImage->isEnabled());

    station->LoadRecord(2);
    station->CurrentRecord.RotationDegrees = 90; // the operator's last decision: stored on closing
    // Closing has to write the held record while the index is still open, and the settings take
    // their record number 2 and total 3 from the index being closed.
    window->mcClose->trigger();
    EXPECT_EQ(window->windowTitle(), "Vantrel - No Index Loaded");
    EXPECT_EQ(fixtures::ReadIndex(idx)[1].RotationDegrees, 90);
    EXPECT_TRUE(Registry().contains("\"Last Index\"=dword:00000002"));
    EXPECT_TRUE(Registry().contains("\"Total Indexes\"=dword:00000003"));
    EXPECT_FALSE(window->ImageView1[0]->isVisibleTo(window.get()));
}

// The record on screen is written back before its index stops being the
// open one, whatever the way out; it never reaches another index.
TEST_F(Startup_, TheRecordOnScreenIsStoredBeforeItsIndexIsLeft) {
    // A stored value of 90 means that the change reached record 2 in the file; 0 means that it is
    // still only in memory, because the exit was refused.
    const struct {
        const char* way;
        bool nag;
        std::vector<Prompts::Answer> answers;
        int16_t stored; // RotationDegrees of record 2 in the file afterwards
    } table[] = {
        {"Close Index", false, {}, 90},
        {"Exit", false, {}, 90},
        {"Exit, confirmed", true, {Prompts::Ok}, 90},
        {"Exit, not confirmed: the index stays open", true, {Prompts::Cancel}, 0},
        {"Load Index", false, {}, 90},
        {"Create Index", false, {}, 90},
    };
    for (const auto& row : table) {
        const QString idx = MakeIndex(3);
        const QString other = dir.filePath("other.idx");
        // The other index has a record 2 as well, so a late write-back under the old number would
        // change its bytes and be noticed.
        fixtures::WriteIndex(other, {Record("/o/1.TIF"), Record("/o/2.TIF"), Record("/o/3.TIF")});
        const QByteArray otherBefore = fixtures::ReadBytes(other);
        Settings(idx, 2);
        Start();
        ASSERT_EQ(station->HeldRecordNumber, 2) << row.way;
        station->CurrentRecord.RotationDegrees = 90; // the key "6" on record 2
        station->ShowNagMessages = row.nag;
        for (Prompts::Answer a : row.answers)
            prompts.Press(a);
        const QString way = row.way;
        if (way == "Close Index") {
            window->mcClose->trigger();
        } else if (way.startsWith("Exit")) {
            window->mcExit->trigger();
        } else if (way == "Load Index") {
            prompts.ChooseFile(other);
            window->cmLoad->trigger();
            EXPECT_EQ(station->OpenIndexPath, other);
        } else {
            window->mnuCreateIndex->trigger();
            EXPECT_TRUE(station->OpenIndexPath.isEmpty());
        }
        // Read before the window is torn down, so the value must come from the command itself.
        EXPECT_EQ(fixtures::ReadIndex(idx)[1].RotationDegrees, row.stored) << row.way;
        EXPECT_EQ(fixtures::ReadBytes(other), otherBefore) << row.way;
        EXPECT_EQ(prompts.PendingReplies(), 0u) << row.way;
        window->ForceClose = true;
        window.reset();
        station.reset();
        prompts.Clear();
    }
}

// With Cancel, close() returns false and the window stays, yet the settings have already been
// written by then. The later Ok lets the same window close.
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
    // True is kept as -1, which is ffffffff in 32 bits.
    EXPECT_TRUE(Registry().contains("\"Display Admin Tools\"=dword:ffffffff"));
    prompts.Press(Prompts::Ok);
    EXPECT_TRUE(window->close());
}

// The box works in units of 10000: a delay of 25000 is proposed as 2.5, and the answer 0.3 is
// stored as 3000.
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

// An answer must give the same delay whether the locale writes decimals with a point or a comma. A
// conversion that follows the locale would stop at the point in 0.5 and read 0 under a comma
// locale.
TEST_F(Startup_, SetDelayReadsAPointInEveryLocaleAndRefusesEndlessWaits) {
    Start();
    // answer -> delay stored (-1: refused with the message, the old delay kept)
    const struct {
        // 100 is the largest answer accepted and 100.01 is already refused, as is 1e999, which is
        // beyond the range of a double. A negative answer such as -2 becomes 0 without a message.
        const char* answer;
        int32_t stored;
    } table[] = {{"0.5", 5000},  {"0.3", 3000},  {"100", Station::MaxRefreshDelay},
                 {"999999", -1}, {"100.01", -1}, {"1e999", -1},
                 {"-2", 0}};
    for (const char* name : {"C", fixtures::LocaleScope::Comma}) {
        fixtures::LocaleScope locale(name);
        // Without the comma locale the test fails here instead of passing with half of its cases
        // untried.
        ASSERT_TRUE(locale.Active()) << name << " is not installed (scripts/setup generates it)";
        for (const auto& row : table) {
            station->RefreshDelay = 25000;
            prompts.Clear();
            prompts.Type(row.answer);
            window->mcDelay->trigger();
            const std::string what = std::string(name) + " " + row.answer;
            if (row.stored >= 0) {
                EXPECT_EQ(station->RefreshDelay, row.stored) << what;
                EXPECT_EQ(prompts.records.size(), 1u) << what;
                continue;
            }
            EXPECT_EQ(station->RefreshDelay, 25000) << what;
            ASSERT_EQ(prompts.records.size(), 2u) << what;
            EXPECT_EQ(prompts.records[1].text,
                      "The refresh delay must be a number from 0 to 100. It stays at 2.5.");
            EXPECT_EQ(prompts.records[1].title, "Vantrel");
        }
    }
}

TEST_F(Startup_, AStoredDelayBeyondTheLargestWaitsNoLonger) {
    const long most = Station::MaxRefreshDelay + 1;
    // Far more yields than one display may make mean the wait is endless.
    events.ProcessQtEvents = false;
    long from = 0;
    // An exception is the way out of a wait that would not end, and ASSERT_NO_THROW turns it into
    // an ordinary failure. The count runs on across cases, so it is measured from the value noted
    // before each start.
    events.OnYield = [&](long n) {
        if (n - from > 4 * most)
            throw std::runtime_error("the display does not stop waiting");
    };
    // value as the settings file keeps it -> delay read
    const struct {
        // 7fffffff is 2147483647 and 99999999999 does not even fit into 32 bits; both come down to
        // the largest delay. The text 0.5e4 is read as 5000, and fffffff9 is -7 as a signed
        // number, which is raised to 0.
        const char* stored;
        int32_t read;
    } table[] = {{"dword:7fffffff", Station::MaxRefreshDelay},
                 {"\"99999999999\"", Station::MaxRefreshDelay},
                 {"\"0.5e4\"", 5000},
                 {"dword:fffffff9", 0}};
    for (const auto& row : table) {
        Settings(MakeIndex(2), 1);
        // Puts a line of known wording into the file, so that the replacement below finds it and
        // can insert the exact spelling under test.
        SettingsStore(registry).WriteRegSetting("Settings", "Refresh Delay", 0);
        QString text = Registry();
        text.replace("\"Refresh Delay\"=dword:00000000", QString("\"Refresh Delay\"=") + row.stored);
        fixtures::WriteBytes(QString::fromStdString(registry), text.toUtf8());
        from = events.Yields;
        ASSERT_NO_THROW(Start()) << row.stored;
        EXPECT_EQ(station->RefreshDelay, row.read) << row.stored;
        window->ForceClose = true;
        window.reset();
        station.reset();
    }

    // Even a delay set past the largest makes one bounded wait per page.
    Settings(MakeIndex(2), 1);
    Start();
    // This assignment passes neither the dialog nor the settings reader, so only the wait itself
    // can still limit the delay.
    station->RefreshDelay = 2147483647;
    from = events.Yields;
    ASSERT_NO_THROW(window->ShowCurrentRecord());
    EXPECT_GE(events.Yields - from, most);
    // The margin of ten covers other yields during the display; a second wait would far exceed it.
    EXPECT_LE(events.Yields - from, most + 10);
}

// Display Fixed Image is a position in mcFixed, so 2 checks the third entry and leaves the first
// unchecked. The admin switch must both show its check mark and enable the tools. 40000 is within
// the limit and is taken unchanged.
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
