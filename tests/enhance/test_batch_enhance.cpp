/*
 * Runs batch enhancement in its full and plain forms on drawn page files and an index in a
 * temporary folder, and checks the prompts, the progress dialog and the resulting records.
 * Scripted answers are queued in the order the dialogs open, while OnYield hooks act during the
 * job: they read labels, press Pause or Cancel, or cut the index short. The station holds the
 * current record in memory, so Records() has it written back before it reads the file. Where a
 * test runs both forms on files, each form has its own subfolder and finds no images made by the
 * other.
 */
#include "app/frmMain.h"
#include "components/cleanup/CleanupEngine.h"
#include "components/pagemaker/PageMaker.h"
#include "enhance/BatchEnhance.h"
#include "fixtures/Fixtures.h"
#include "jobs/BatchJob.h"
#include "jobs/OwnedWindow.h"
#include "jobs/ProgressBar.h"
#include "jobs/RangeAnswer.h"
#include "jobs/frmBatchSettings.h"
#include "jobs/frmStatusDialog.h"
#include "platform/Clock.h"
#include "platform/Events.h"
#include "platform/ScriptedPrompts.h"
#include "review/StartupCommands.h"
#include "store/Station.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <map>

using BatchEnhance::Form;
using fixtures::Record;

namespace {

// A main window stand-in that notes which record number each display showed.
struct RecordingUi : StationUi {
    Station* station = nullptr;
    QWidget window;
    QStringList shown;
    void ShowCurrentRecord() override { shown << QString::number(station->CurrentRecordNumber); }
    QWidget* Window() override { return &window; }
    ImageView* View(int) override { return nullptr; }
};

struct BatchEnhanceJob : ::testing::Test {
    QTemporaryDir dir;
    ScriptedPrompts prompts;
    ScriptedEvents events;
    FakeClock clock;
    std::unique_ptr<Station> station;
    RecordingUi ui;
    QString index;

    void SetUp() override {
        station = std::make_unique<Station>(prompts, events, clock, dir.filePath("prog"),
                                            dir.filePath("registry.reg").toStdString());
        // No minimum time between yields: the hooks in the tests count on seeing each record,
        // however fast it is done.
        station->YieldIntervalMs = 0;
        ui.station = station.get();
        station->Ui = &ui;
        index = dir.filePath("job.idx");
    }
    void TearDown() override {
        // The hooks capture locals of the test body by reference, and those are gone by now. The
        // batch dialogs are unloaded here because ui.window, which may own one, still exists at
        // this point.
        events.OnYield = nullptr;
        UnloadBatchDialogs(*station);
    }

    // A small scanned page; padded with trailing bytes to `size` when given.
    QByteArray Page(const QString& name, qint64 size = 0) {
        PageMaker::PageSpec spec;
        spec.width = 240;
        spec.height = 300;
        spec.textLines = 5;
        spec.specks = 10;
        const QString path = dir.filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        PageMaker::WritePage(PageMaker::DrawPage(spec), fixtures::Native(path), PageMaker::Format::TiffG4);
        // The zero bytes after the image data only bring the file to an exact length for the size
        // filter. The drawn page has to be shorter than that, since padding cannot make it
        // smaller.
        if (size > 0) {
            QFile f(path);
            EXPECT_TRUE(f.open(QIODevice::Append));
            EXPECT_LT(f.size(), size);
            f.write(QByteArray(size - f.size(), '\0'));
        }
        return QFile::encodeName(path);
    }
    QByteArray Missing(const QString& name) { return QFile::encodeName(dir.filePath(name)); }

    void Open(const std::vector<IndexRecord>& records) {
        fixtures::WriteIndex(index, records);
        // Forgets the record held from an earlier index first. Otherwise loading a record would
        // write it back into the new file.
        station->ClearRecordState();
        station->OpenIndexPath = index;
        station->RecordCount = Station::CountRecords(index);
        station->LoadRecord(0);
    }
    // The operator sets the range and the special-processing options, then OK.
    void AnswerRange(const QString& start, const QString& end,
                     std::function<void(frmBatchSettings&)> options = nullptr) {
        AnswerRangeDialog(prompts, start, end, [options](frmBatchSettings& r) {
            PlainRange(r);
            if (options)
                options(r);
        });
    }
    // These jobs hide their dialog instead of unloading it, so the pointer can still be followed
    // after a job has ended.
    frmStatusDialog& Progress() { return *qobject_cast<frmStatusDialog*>(station->StatusDialog.data()); }
    std::vector<IndexRecord> Records() {
        station->LoadRecord(1); // writes the held record back
        return fixtures::ReadIndex(index);
    }
    QByteArray Content(const QByteArray& path) { return fixtures::ReadBytes(QFile::decodeName(path)); }
};

// A path field of zeros has never been filled in. It differs from the blank one, and the jobs have
// to treat both as having no path.
IndexRecord WithZeroPath(IndexRecord r) {
    r.EnhancedPath = IndexRecord::Zeros();
    return r;
}

QString State(const IndexRecord& r) {
    return QString("%1 %2")
        .arg(r.Enhanced)
        .arg(QFileInfo(QFile::decodeName(r.EnhancedPathTrimmed())).fileName());
}

} // namespace

TEST(BatchEnhanceRules, SizeFilterAndFileLabel) {
    // For "equal to" the full form compares whole kilobytes: 50 takes 51,200 to 52,223 bytes, and
    // 50.5 does not match 51,712 bytes, which count as 50. The plain form compares exact bytes,
    // and 50.5 * 1024 is 51,712. The other two options are strict in both forms: 2,048 bytes is
    // neither less nor more than 2.
    const struct {
        const char* option;
        double limitKb;
        int64_t length;
        bool full, plain;
    } sizes[] = {
        {"equal to", 50, 50 * 1024 - 1, false, false},
        {"equal to", 50, 50 * 1024, true, true},
        {"equal to", 50, 50 * 1024 + 1, true, false},
        {"equal to", 50, 51 * 1024 - 1, true, false},
        {"equal to", 50, 51 * 1024, false, false},
        {"equal to", 50.5, 50 * 1024 + 512, false, true},
        {"less then", 2, 2047, true, true},
        {"less then", 2, 2048, false, false},
        {"more then", 2, 2048, false, false},
        {"more then", 2, 2049, true, true},
        {"more then", 0, 0, false, false},
    };
    for (const auto& row : sizes) {
        EXPECT_EQ(BatchEnhance::SizeFilterPasses(row.option, row.limitKb, row.length, Form::Full), row.full)
            << row.option << " " << row.limitKb << " " << row.length;
        EXPECT_EQ(BatchEnhance::SizeFilterPasses(row.option, row.limitKb, row.length, Form::Plain), row.plain)
            << row.option << " " << row.limitKb << " " << row.length;
    }
    const std::pair<const char*, const char*> labels[] = {
        {"C:\\Scans\\Box1\\PAGE1.TIF", "\\Box1\\PAGE1.TIF"},
        {"/srv/scans/box1/P1.TIF", "/box1/P1.TIF"},
        {"C:\\PAGE1.TIF", "C:\\PAGE1.TIF"},
        {"box1/P1.TIF", "box1/P1.TIF"},
        {"P1.TIF", "P1.TIF"},
        {"/s\\b/P1.TIF", "\\b/P1.TIF"},
    };
    for (const auto& [path, label] : labels)
        EXPECT_EQ(BatchEnhance::LastFolderAndName(path), label) << path;
}

// The two forms on the same records, compared step by step.
TEST_F(BatchEnhanceJob, FullAndPlainJobDifferAsTheirTableSays) {
    std::map<Form, std::map<std::string, QString>> seen;
    for (Form form : {Form::Full, Form::Plain}) {
        const QString sub = form == Form::Full ? "full" : "plain";
        const QByteArray a = Page(sub + "/A.TIF"), b = Page(sub + "/B.TIF"), c = Page(sub + "/C.TIF"),
                         d = Page(sub + "/D.TIF");
        // B has an upper-case .FIX with content; C has a recorded .keep and a .fix, both empty.
        // The different case and the file lengths tell which path each form wrote to.
        fixtures::WriteBytes(QFile::decodeName(b + ".FIX"), "old");
        fixtures::WriteBytes(QFile::decodeName(c + ".keep"), "");
        fixtures::WriteBytes(QFile::decodeName(c + ".fix"), "");
        IndexRecord blank = Record(d);
        blank.EnhancedPath = IndexRecord::Blank();
        Open({WithZeroPath(Record(a)), Record(b, 0, 0, 0, -1, b + ".FIX"), Record(c, 0, 0, 0, 0, c + ".keep"),
              blank});
        // A cancel left over from an earlier job.
        StatusDialog(*station).Canceled = true;
        prompts.Clear();
        ui.shown.clear();
        auto& s = seen[form];
        ui.window.winId(); // a native window, so that it can own the dialog
        // Cancelling the engine's dialog does not end the plain job: the range is still asked for
        // and all four records are enhanced. This answer has to be queued before the range, as the
        // settings dialog opens first.
        if (form == Form::Plain)
            prompts.OnModal(
                [](QDialog&) { return int(QDialog::Rejected); }); // the settings dialog, cancelled
        // The box is checked for both forms, but only the full one heeds it: it keeps B's existing
        // file, while the plain one makes a new image beside it.
        AnswerRange("1", "4", [](frmBatchSettings& r) { r.chkSkipExistingFix->setChecked(true); });
        events.OnYield = [&](long) {
            frmStatusDialog& p = Progress();
            // Keeps the first yield only, so the values belong to record 1 of 4: the bar at 1, and
            // 25.00 % in the full form's label.
            if (s.count("caption"))
                return;
            s["caption"] = p.windowTitle();
            s["lblDoing"] = p.lblDoing->text();
            s["lblFile"] = p.lblFile->text();
            s["lblTimeTook"] = p.lblTimeTook->text();
            s["lblEstTime"] = p.lblEstTime->text();
            s["bar"] = QString("%1..%2 at %3")
                           .arg(p.ProgressBar1->Min())
                           .arg(p.ProgressBar1->Max())
                           .arg(p.ProgressBar1->Value());
            s["owner"] = OwnedWindow::StaysWith(p, &ui.window) ? "main window" : "none";
            s["dialog enabled"] = p.isEnabled() ? "yes" : "no";
            s["main window"] = ui.window.isEnabled() ? "enabled" : "disabled";
        };
        if (form == Form::Full)
            BatchEnhance::CurrentSettings(*station);
        else
            BatchEnhance::CustomSettings(*station);
        events.OnYield = nullptr;

        QStringList modals, messages;
        for (const auto& p : prompts.records)
            (p.kind == "Modal" ? modals : messages) << p.title + ": " + p.text;
        s["dialogs"] = modals.join(" | ");
        s["messages"] = messages.join(" | ");
        // The full form's list fits a display when a record is taken and another after stepping
        // on, so record n leaves n and n+1: 1,2, then 2,3, then 3,4, then 4,5. The 5 is a step
        // past the last record, and the station is back at 4 when the job ends. The plain form
        // shows none.
        s["shown"] = ui.shown.join(",");
        s["after"] = QString("record %1, held %2, dialog %3, Canceled %4, window %5")
                         .arg(station->CurrentRecordNumber)
                         .arg(station->HeldRecordNumber)
                         .arg(Progress().isVisible() ? "shown" : "hidden")
                         .arg(Progress().Canceled)
                         .arg(ui.window.isEnabled() ? "enabled" : "disabled");
        // Comes after the state above has been noted, since this moves the station off the job's
        // last record.
        const auto records = Records();
        for (int i = 0; i < 4; ++i)
            s["record " + std::to_string(i + 1)] = State(records[size_t(i)]);
        s["B.TIF.FIX"] = Content(b + ".FIX");
        // C is looked for where the form should have put it: the full form reuses the recorded
        // .keep, the plain form adds .fix to the image name. Content is what counts, as both files
        // existed empty. The skip option does not take the empty .keep for a finished image
        // either.
        s["made"] =
            QString("%1 %2 %3 %4")
                .arg(QFileInfo(QFile::decodeName(a + ".fix")).size() > 0)
                .arg(QFileInfo(QFile::decodeName(b + ".fix")).size() > 0)
                .arg(QFileInfo(QFile::decodeName(c + (form == Form::Full ? ".keep" : ".fix"))).size() > 0)
                .arg(QFileInfo(QFile::decodeName(d + ".fix")).size() > 0);
        s["A"] = QFile::decodeName(a);
    }

    // The full form labels the file by its last folder and name, the plain form by its whole path.
    const QString folder = QFileInfo(dir.filePath("full")).fileName();
    const QString done = "Batch Processing - Intelligent Cropping: Batch processing job has been completed.";
    const struct {
        const char* step;
        const char* key;
        QString full, plain;
    } table[] = {
        {"before 1: the engine's settings dialog first", "dialogs",
         "Setup Batch Processing: Setup Batch Processing",
         "Enhancement Settings: Enhancement Settings | Setup Batch Processing: Setup Batch Processing"},
        {"3: owner of the progress dialog", "owner", "main window", "none"},
        {"3: the dialog answers while the main window is disabled", "dialog enabled", "yes", "yes"},
        {"3: a stale cancel does not stop the job", "made", "1 0 1 1", "1 1 1 1"},
        {"3: main window disabled", "main window", "disabled", "disabled"},
        {"3: bar range", "bar", "1..4 at 1", "1..4 at 1"},
        {"4.1 and 4.11: records shown", "shown", "1,2,2,3,3,4,4,5", ""},
        {"4.4/4.5: caption", "caption", "Vantrel - Enhancement Status", "Please Wait...."},
        {"4.5: lblDoing", "lblDoing", "Batch Processing - Image Enhancement - 25.00 % completed",
         "Batch Processing - Intelligent Cropping"},
        {"4.5: lblFile", "lblFile", "/" + folder + "/A.TIF", seen[Form::Plain]["A"]},
        {"4.5: lblTimeTook", "lblTimeTook", "Last image took <1 seconds", seen[Form::Plain]["A"] + ".fix"},
        {"4.5: DoTimes", "lblEstTime", "Estimated time to complete is 00:00:00", ""},
        {"4.8: path never filled in", "record 1", "-1 A.TIF.fix", "-1 A.TIF.fix"},
        {"4.7: skip option", "record 2", "-1 B.TIF.FIX", "-1 B.TIF.fix"},
        {"4.7: skipped file untouched", "B.TIF.FIX", "old", "old"},
        {"4.8/4.10: recorded path, empty file there", "record 3", "-1 C.TIF.keep", "-1 C.TIF.fix"},
        {"4.8: wholly blank path", "record 4", "-1 D.TIF.fix", "-1 D.TIF.fix"},
        {"5: closing message", "messages", done, done},
        {"5: state after the job", "after", "record 4, held 4, dialog hidden, Canceled 0, window enabled",
         "record 4, held 4, dialog hidden, Canceled 0, window enabled"},
    };
    for (const auto& row : table) {
        EXPECT_EQ(seen[Form::Full][row.key], row.full) << row.step << " (full job)";
        EXPECT_EQ(seen[Form::Plain][row.key], row.plain) << row.step << " (plain job)";
    }
}

TEST_F(BatchEnhanceJob, SizeFilterPassesOverRecordsAndFailuresLeaveRecordsAsTheyWere) {
    for (Form form : {Form::Full, Form::Plain}) {
        const QString sub = form == Form::Full ? "full/" : "plain/";
        std::vector<IndexRecord> records;
        // These are 51,199, 51,200, 51,201, 52,223 and 52,224 bytes, just outside and just inside
        // the range that counts as 50 whole kilobytes. The full form takes the middle three, the
        // plain form only 51,200.
        for (qint64 size : {50 * 1024 - 1, 50 * 1024, 50 * 1024 + 1, 51 * 1024 - 1, 51 * 1024})
            records.push_back(Record(Page(sub + QString("P%1.TIF").arg(size), size)));
        // Passed over by the filter: keeps its flag, path and file.
        const QByteArray kept = Page(sub + "KEPT.TIF", 20 * 1024);
        fixtures::WriteBytes(QFile::decodeName(kept + ".FIX"), "old");
        records.push_back(Record(kept, 0, 0, 0, -1, kept + ".FIX"));
        // Images that are missing: the filter lets them through and the engine fails.
        const QByteArray gone = Missing(sub + "GONE.TIF"), never = Missing(sub + "NEVER.TIF");
        fixtures::WriteBytes(QFile::decodeName(gone + ".FIX"), "old");
        records.push_back(Record(gone, 0, 0, 0, -1, gone + ".FIX"));
        records.push_back(WithZeroPath(Record(never)));
        Open(records);
        prompts.Clear();
        AnswerRange("1", "8", [form](frmBatchSettings& r) {
            // Each form turns the filter on by its own box; the other one stays unchecked.
            (form == Form::Full ? r.Check2 : r.Check1)->setChecked(true);
            r.cmbFileSizeOption->setCurrentText("equal to");
            // The unit after the number does not disturb the limit; the flags below are those for
            // 50.
            r.txtFileSize->setText("50 kbytes");
        });
        // Run goes straight to the range question, with no settings dialog before it, so the
        // second prompt is the closing message.
        BatchEnhance::Run(*station, form);

        ASSERT_EQ(prompts.records.size(), 2u);
        EXPECT_EQ(prompts.records[1].text,
                  "Batch processing job has been completed.\r\n\r\n2 images could not be "
                  "enhanced; their records were left as they were.");
        const auto after = Records();
        QStringList flags;
        for (const IndexRecord& r : after)
            flags << QString::number(r.Enhanced);
        // The first five flags are the filter's work. The last three are alike in both forms: KEPT
        // is passed over and GONE fails, both with their -1 untouched, and NEVER fails and stays
        // at 0.
        const QString expected = form == Form::Full ? "0 -1 -1 -1 0 -1 -1 0" : "0 -1 0 0 0 -1 -1 0";
        EXPECT_EQ(flags.join(" "), expected) << (form == Form::Full ? "full" : "plain");
        EXPECT_EQ(State(after[5]), "-1 KEPT.TIF.FIX");
        EXPECT_EQ(Content(kept + ".FIX"), "old");
        EXPECT_EQ(State(after[6]), "-1 GONE.TIF.FIX");
        EXPECT_EQ(Content(gone + ".FIX"), "old");
        EXPECT_EQ(after[7].EnhancedPath, IndexRecord::Zeros());
        EXPECT_FALSE(QFileInfo::exists(QFile::decodeName(never + ".fix")));
        EXPECT_FALSE(QFileInfo::exists(QFile::decodeName(records[0].ImagePathTrimmed() + ".fix")));
    }
}

TEST_F(BatchEnhanceJob, CancelFromAYieldStopsBeforeTheNextRecord) {
    for (Form form : {Form::Full, Form::Plain}) {
        const QString sub = form == Form::Full ? "full/" : "plain/";
        const QByteArray p1 = Page(sub + "P1.TIF"), p2 = Page(sub + "P2.TIF"), p3 = Page(sub + "P3.TIF"),
                         p4 = Page(sub + "P4.TIF");
        Open({Record(p1), Record(p2), Record(p3), Record(p4)});
        prompts.Clear();
        AnswerRange("2", "4");
        QString firstDoing;
        events.OnYield = [&](long) {
            if (firstDoing.isEmpty())
                firstDoing = Progress().lblDoing->text();
            // The click comes while record 3 is current. That record is still finished, and the
            // job stops with 4 current but not enhanced.
            if (station->CurrentRecordNumber == 3)
                Progress().CancelButton->click();
        };
        BatchEnhance::Run(*station, form);
        events.OnYield = nullptr;

        if (form == Form::Full) { // taken against the end of the range, not its length
            // Record 2 against end 4 is 50.00; counted within the range, the first of three would
            // be 33.33.
            EXPECT_EQ(firstDoing, "Batch Processing - Image Enhancement - 50.00 % completed");
        }
        ASSERT_EQ(prompts.records.size(), 2u);
        // A cancelled job closes with the same message as a completed one, and its cancel flag is
        // cleared again.
        EXPECT_EQ(prompts.records[1].text, "Batch processing job has been completed.");
        EXPECT_EQ(station->CurrentRecordNumber, 4);
        EXPECT_FALSE(Progress().Canceled);
        QStringList flags;
        for (const IndexRecord& r : Records())
            flags << QString::number(r.Enhanced);
        EXPECT_EQ(flags.join(" "), "0 -1 -1 0");
        EXPECT_FALSE(QFileInfo::exists(QFile::decodeName(p4 + ".fix")));
    }
}

TEST_F(BatchEnhanceJob, PauseStartsNoNewRecordAndLetsTheRunningOnesFinish) {
    const QByteArray p1 = Page("P1.TIF"), p2 = Page("P2.TIF"), p3 = Page("P3.TIF");
    Open({Record(p1), Record(p2), Record(p3)});
    bool clicked = false;
    int pausedYields = 0;
    QStringList captions;
    bool madeWhilePaused = false;
    events.OnYield = [&](long) {
        frmStatusDialog& p = Progress();
        // Without clicked, a yield still at record 2 after Resume would pause the job again.
        if (station->CurrentRecordNumber == 2 && !clicked) {
            clicked = true;
            p.cmdPause->click();
        } else if (p.Paused()) {
            captions << p.windowTitle();
            // Record 3 must not have been started when Pause is pressed at record 2, so its image
            // may not appear before Resume, with one worker or with two.
            madeWhilePaused = madeWhilePaused || QFileInfo::exists(QFile::decodeName(p3 + ".fix"));
            // The job has to keep yielding while it is paused, otherwise no click could resume it.
            // The third such yield resumes, so exactly three captions are expected.
            if (++pausedYields == 3)
                p.cmdPause->click(); // Resume
        }
    };
    // The index is not opened anew between the rounds. In the second one the records are already
    // marked enhanced, so the removed .fix files are what shows that the job made them again.
    for (int workers : {1, 2}) {
        SCOPED_TRACE(workers);
        station->JobWorkers = workers;
        clicked = false;
        pausedYields = 0;
        captions.clear();
        for (const QByteArray& p : {p1, p2, p3})
            QFile::remove(QFile::decodeName(p + ".fix"));
        AnswerRange("1", "3");
        BatchEnhance::CurrentSettings(*station);
        EXPECT_EQ(pausedYields, 3);
        EXPECT_EQ(captions, QStringList(3, "Vantrel - Enhancement Paused"));
        EXPECT_FALSE(madeWhilePaused);
        for (const QByteArray& p : {p1, p2, p3})
            EXPECT_TRUE(QFileInfo(QFile::decodeName(p + ".fix")).size() > 0) << p.constData();
        EXPECT_GT(clock.Waited, 0.0); // the wait sleeps through the clock, not in a busy loop
    }
}

TEST_F(BatchEnhanceJob, MinimisedDialogShowsTheStatusInItsCaptionOnly) {
    const QByteArray p1 = Page("P1.TIF"), p2 = Page("P2.TIF"), p3 = Page("P3.TIF");
    Open({Record(p1), Record(p2), Record(p3)});
    AnswerRange("1", "3");
    std::map<int, QStringList> seen;
    events.OnYield = [&](long) {
        frmStatusDialog& p = Progress();
        const int n = station->CurrentRecordNumber;
        // One sample per record, taken before the window is changed, so a change made at one
        // record shows in the next sample.
        if (seen.count(n))
            return;
        seen[n] << p.windowTitle() << p.lblFile->text() << p.lblDoing->text()
                << QString::number(p.ProgressBar1->Value());
        if (n == 1)
            p.showMinimized();
        if (n == 2)
            p.showNormal();
    };
    BatchEnhance::CurrentSettings(*station);
    ASSERT_EQ(seen.size(), 3u);
    // Record 2 of 3 is 66.67. The progress that the labels and the bar no longer show goes into
    // the caption.
    EXPECT_EQ(seen[2][0], "Enhancement Status - Record: 2 of 3 - 66.67% completed");
    EXPECT_EQ(seen[2].mid(1), seen[1].mid(1)) << "labels and bar frozen while minimised";
    EXPECT_EQ(seen[3][0], "Vantrel - Enhancement Status");
    EXPECT_TRUE(seen[3][1].endsWith("/P3.TIF"));
    EXPECT_EQ(seen[3][3], "3");
}

TEST_F(BatchEnhanceJob, SettingsFileIsAskedForUntilOneExistsOrTheOperatorCancels) {
    const QString settings = dir.filePath("settings.ini");
    CleanupSettings chosen;
    // Switched off as a mark: it is on in the engine until this file is loaded, so its value later
    // tells whether that has happened.
    chosen.despeckleOn = false;
    WriteSettingsFile(fixtures::Native(settings), chosen);
    QDir(dir.path()).mkdir("sub");
    fixtures::WriteBytes(dir.filePath("garbage.ini"), "this is no settings file\n");
    const QByteArray page = Page("P1.TIF");
    Open({Record(page)});

    // SETTINGS.INI differs from the real file only in case, which makes it missing on a
    // case-sensitive file system. A folder is refused with the same message as a missing file.
    for (const QString& wrong :
         {dir.filePath("missing.ini"), dir.filePath("SETTINGS.INI"), dir.filePath("sub")}) {
        prompts.ChooseFile(wrong);
        prompts.Press(Prompts::Ok);
    }
    // Each wrong choice uses two answers, the file and the OK on the message, and the cancel ends
    // the asking: 3 * 2 + 1 = 7 entries.
    prompts.ChooseFile({}); // Cancel
    BatchEnhance::LoadSettings(*station);
    QStringList asked;
    for (const auto& r : prompts.records)
        asked << r.kind + ": " + r.title + ": " + r.text;
    const QString open =
        "OpenFile: Select Enhancement Settings: Enhancement Settings (*.INI)|*.INI|All Files (*.*)|*.*";
    const QString missing = "MessageBox: File does not exist.: The selected file does not exist.  Please "
                            "select an existing file.";
    EXPECT_EQ(asked.join("\n").toStdString(),
              QStringList({open, missing, open, missing, open, missing, open}).join("\n").toStdString());
    EXPECT_TRUE(station->Engine().Settings().despeckleOn);
    EXPECT_EQ(Records()[0].Enhanced, 0);
    EXPECT_EQ(prompts.Unexpected, 0);

    // A file the engine cannot read ends the command before any record is touched.
    prompts.Clear();
    prompts.ChooseFile(dir.filePath("garbage.ini"));
    BatchEnhance::LoadSettings(*station);
    ASSERT_EQ(prompts.records.size(), 2u);
    EXPECT_TRUE(prompts.records[1].text.startsWith("The enhancement settings could not be loaded from " +
                                                   dir.filePath("garbage.ini")));
    EXPECT_TRUE(prompts.records[1].text.endsWith("No image has been enhanced."));
    EXPECT_EQ(Records()[0].Enhanced, 0);

    // An existing file is loaded, kept by the engine, and the plain job runs.
    prompts.Clear();
    prompts.ChooseFile(settings);
    AnswerRange("1", "1");
    BatchEnhance::LoadSettings(*station);
    EXPECT_FALSE(station->Engine().Settings().despeckleOn);
    EXPECT_EQ(prompts.Texts().last(), "Batch processing job has been completed.");
    EXPECT_EQ(State(Records()[0]), "-1 P1.TIF.fix");
}

TEST_F(BatchEnhanceJob, MenuItemsRunTheJobsFromTheMainWindow) {
    station->Ui = nullptr;
    const QByteArray p1 = Page("P1.TIF"), p2 = Page("P2.TIF");
    Open({Record(p1), Record(p2)});
    frmMain window(*station);
    Startup::OpenIndex(*station, window, index, 1);
    EXPECT_EQ(window.mcEhanceCurrent->text(), "Current &Settings");
    EXPECT_EQ(window.mcEnhanceLoad->text(), "&Load Settings");
    EXPECT_EQ(window.mcEnhanceCusom->text(), "&Custom Settings");

    prompts.Clear();
    // Each command gets a range of one record, so P2's image can only come from the second
    // command.
    AnswerRange("1", "1");
    window.mcEhanceCurrent->trigger();
    EXPECT_TRUE(window.isEnabled());
    EXPECT_TRUE(QFileInfo(QFile::decodeName(p1 + ".fix")).size() > 0);

    prompts.OnModal([](QDialog&) { return int(QDialog::Accepted); }); // the settings dialog
    AnswerRange("2", "2");
    window.mcEnhanceCusom->trigger();
    EXPECT_TRUE(QFileInfo(QFile::decodeName(p2 + ".fix")).size() > 0);

    prompts.Clear();
    prompts.ChooseFile({});
    window.mcEnhanceLoad->trigger();
    ASSERT_EQ(prompts.records.size(), 1u);
    EXPECT_EQ(prompts.records[0].kind, "OpenFile");
    EXPECT_TRUE(window.isEnabled());
    window.ForceClose = true;
}

TEST_F(BatchEnhanceJob, StayOnTopGivesTheDialogTheFocusBeforeEachRecord) {
    const QByteArray p1 = Page("P1.TIF"), p2 = Page("P2.TIF"), p3 = Page("P3.TIF");
    Open({Record(p1), Record(p2), Record(p3)});
    ui.window.show();
    AnswerRange("1", "3");
    std::map<int, bool> activeAt;
    events.OnYield = [&](long) {
        frmStatusDialog& p = Progress();
        const int n = station->CurrentRecordNumber;
        if (activeAt.count(n))
            return;
        // Read before anything is changed: the value at a record tells whether the job took the
        // focus back from the main window since the one before. At record 1 the option is still
        // off, so that value is not checked.
        activeAt[n] = QApplication::activeWindow() == &p;
        if (n == 1)
            p.optOnTop->setChecked(true);
        // The operator clicks elsewhere.
        ui.window.activateWindow();
        // activateWindow may be no more than a request to the platform, while this sets Qt's own
        // active window directly.
        QApplication::setActiveWindow(&ui.window);
    };
    BatchEnhance::CurrentSettings(*station);
    ASSERT_EQ(activeAt.size(), 3u);
    EXPECT_TRUE(activeAt[2]);
    EXPECT_TRUE(activeAt[3]);
}

TEST_F(BatchEnhanceJob, AnIndexThatShrinksStopsTheJobWithAMessage) {
    const QByteArray p1 = Page("P1.TIF"), p2 = Page("P2.TIF"), p3 = Page("P3.TIF");
    Open({Record(p1), Record(p2), Record(p3)});
    AnswerRange("1", "3");
    // Yield 1 cuts the file to one record while the job counts on three, so record 2 is gone when
    // its turn comes.
    events.OnYield = [&](long n) {
        if (n == 1)
            QFile(index).resize(IndexRecord::Size);
    };
    BatchEnhance::Run(*station, Form::Plain);
    ASSERT_EQ(prompts.records.size(), 2u);
    EXPECT_TRUE(prompts.records[1].text.startsWith("The batch job has stopped at record 2.\r\n\r\n"))
        << prompts.records[1].text.toStdString();
    EXPECT_EQ(prompts.records[1].title, "Batch Processing - Error");
    // Record 1 is stored in place; writing record 2 would have made the file longer.
    EXPECT_EQ(QFileInfo(index).size(), IndexRecord::Size) << "nothing written past the end";
    EXPECT_EQ(State(fixtures::ReadIndex(index)[0]), "-1 P1.TIF.fix");
    // Stopping on an error has to undo the same things as a normal end: the dialog is hidden, the
    // window enabled and each busy call matched.
    EXPECT_FALSE(Progress().isVisible());
    EXPECT_TRUE(ui.window.isEnabled());
    EXPECT_EQ(events.BusyCalls, events.UnbusyCalls);
}
