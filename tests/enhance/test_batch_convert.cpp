/*
 * Runs the convert and resize batch jobs on index files of small drawn TIFF pages, with scripted
 * answers in place of an operator. A job test sets up an index, queues an answer for the engine's
 * dialog, may hook the yields to read or cancel the progress dialog while the job is under way,
 * and then compares what was asked, shown or written. The station holds the current record in
 * memory, so the tests load record 1 to have it written back before they compare the whole index.
 */
#include "app/frmMain.h"
#include "components/cleanup/CleanupEngine.h"
#include "components/cleanup/CleanupSettingsDialog.h"
#include "components/ocr/TessData.h"
#include "components/pagemaker/PageMaker.h"
#include "enhance/BatchConvert.h"
#include "fixtures/WindowUi.h"
#include "jobs/BatchFixture.h"
#include "jobs/frmStatusDialog.h"
#include "review/StartupCommands.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>

using BatchConvert::Job;
using fixtures::Record;

namespace {

struct BatchConvertJob : BatchTest {
    QByteArray Page(const QString& name) {
        PageMaker::PageSpec spec;
        spec.width = 240;
        spec.height = 300;
        spec.textLines = 5;
        const QString path = dir.filePath(name);
        PageMaker::WritePage(PageMaker::DrawPage(spec), fixtures::Native(path), PageMaker::Format::TiffG4);
        return QFile::encodeName(path);
    }
    // The operator sets up the engine's operation and presses OK.
    void AnswerOperation(std::function<void(CleanupSettings&)> set) {
        // The cast is unchecked, so this answer must be queued where the engine's own settings
        // dialog is the next modal one. The dialog's values are read, changed by the callback and
        // put back whole, so settings the callback leaves alone stay as they were read.
        prompts.OnModal([set](QDialog& d) {
            auto& dialog = static_cast<CleanupSettingsDialog&>(d);
            CleanupSettings s = dialog.Values(CleanupSettings{});
            set(s);
            dialog.SetValues(s);
            return int(QDialog::Accepted);
        });
    }
    QByteArray Head(const QByteArray& path) { return fixtures::ReadBytes(QFile::decodeName(path)).left(4); }
    // The job unloads its dialog when it ends, so this may be called only from a hook that runs
    // while the job does; afterwards the pointer is null.
    frmStatusDialog& Progress() { return *qobject_cast<frmStatusDialog*>(station->StatusDialog.data()); }
};

QString State(const IndexRecord& r) {
    return QString("%1 %2")
        .arg(r.Enhanced)
        .arg(QFileInfo(QFile::decodeName(r.EnhancedPathTrimmed())).fileName());
}

} // namespace

TEST(BatchConvertRules, TimeLinesAndConvertedPath) {
    // The estimate is the files left times the seconds per file, rounded to whole seconds: 57 *
    // 3.4 = 193.8, shown as 194 seconds or 00:03:14. Hours do not wrap at a day: 100,000 * 4 =
    // 400,000 seconds gives 111:06:40.
    const struct {
        int32_t remaining;
        double seconds;
        const char* text;
    } estimates[] = {
        {57, 3.4, "Estimated time to complete 57 files is 00:03:14"},
        {0, 5, "Estimated time to complete 0 files is 00:00:00"},
        {1234, 10, "Estimated time to complete 1,234 files is 03:25:40"},
        {100000, 4, "Estimated time to complete 100,000 files is 111:06:40"},
    };
    for (const auto& row : estimates)
        EXPECT_EQ(BatchConvert::EstimateText(row.remaining, row.seconds), row.text) << row.remaining;
    const std::pair<double, const char*> took[] = {{0, "Last resize took < 0 seconds"},
                                                   {0.3, "Last resize took  seconds"},
                                                   {6.8, "Last resize took 7 seconds"}};
    for (const auto& [seconds, text] : took)
        EXPECT_EQ(BatchConvert::TimeTookText(seconds), text) << seconds;
    // Both results equal the path with its own last four characters added. With a three-letter
    // extension that is the dot and the extension; for /s/a.b the last four are /a.b, so the
    // separator comes along.
    EXPECT_EQ(BatchConvert::ConvertedPath("C:\\Scans\\PAGE1.TIF"), "C:\\Scans\\PAGE1.TIF.TIF");
    EXPECT_EQ(BatchConvert::ConvertedPath("/s/a.b"), "/s/a.b/a.b");
}

TEST_F(BatchConvertJob, ConvertWritesEachRecordsEnhancedImage) {
    const QByteArray p1 = Page("P1.TIF"), p2 = Page("P2.TIF"), p4 = Page("P4.TIF");
    const QByteArray gone = QFile::encodeName(dir.filePath("GONE.TIF"));
    fixtures::WriteBytes(QFile::decodeName(p2 + ".fix"), "old");
    fixtures::WriteBytes(QFile::decodeName(p4 + ".TIF"), "prior");
    // Four starting points: no enhanced image yet, one recorded under another name than the job
    // would give, an image that is missing, and a turned, deleted record with an unrecorded file
    // already at the target path.
    Open({Record(p1), Record(p2, 0, 0, 0, -1, p2 + ".fix"), Record(gone), Record(p4, 90, -1)});
    const QByteArray image = fixtures::ReadBytes(QFile::decodeName(p1));
    AnswerOperation([](CleanupSettings& s) { s.convertFormat = CleanupSettings::Png; });
    QStringList first;
    // Only the first yield is kept, while the first record is on the dialog and no file has been
    // timed, hence the two empty time labels.
    events.OnYield = [&](long) {
        frmStatusDialog& d = Progress();
        if (first.isEmpty())
            first << d.lblDoing->text() << d.lblFile->text() << d.lblTimeTook->text() << d.lblEstTime->text();
    };
    BatchConvert::Run(*station, Job::Convert);

    ASSERT_EQ(prompts.records.size(), 2u);
    EXPECT_EQ(prompts.records[0].title, "Enhancement Operations");
    EXPECT_EQ(prompts.records[1].text,
              "All images have been converted.\r\n\r\n1 image could not be converted; its "
              "record was left as it was.");
    EXPECT_EQ(prompts.records[1].title, "Batch Process - Convert");
    EXPECT_EQ(first, (QStringList{"Batch Process - Convert", "P1.TIF", "", ""}));
    EXPECT_TRUE(station->StatusDialog.isNull()) << "the progress dialog is unloaded";
    EXPECT_EQ(station->CurrentRecordNumber, 4);
    EXPECT_EQ(station->HeldRecordNumber, 4);
    EXPECT_EQ(State(fixtures::ReadIndex(index)[3]), "-1 P4.TIF.TIF")
        << "the job's end stores the last record";

    station->LoadRecord(1);
    const auto after = fixtures::ReadIndex(index);
    EXPECT_EQ(State(after[0]), "-1 P1.TIF.TIF");
    // A record that already names an enhanced image gets the new one at that path, replacing the
    // file there, instead of a path made from the image name.
    EXPECT_EQ(State(after[1]), "-1 P2.TIF.fix");
    EXPECT_EQ(after[2].Enhanced, 0);
    EXPECT_EQ(after[2].EnhancedPath, Record(gone).EnhancedPath);
    EXPECT_EQ(State(after[3]), "-1 P4.TIF.TIF");
    EXPECT_EQ(after[3].RotationDegrees, 90);
    EXPECT_EQ(after[3].Deleted, -1);
    // The format chosen in the dialog decides the content, not the name: PNG data goes into files
    // ending in .TIF and .fix.
    for (const QByteArray& made : {p1 + ".TIF", p2 + ".fix", p4 + ".TIF"})
        EXPECT_EQ(Head(made), "\x89PNG") << made.constData();
    EXPECT_EQ(fixtures::ReadBytes(QFile::decodeName(p1)), image) << "the image itself is not changed";
    EXPECT_FALSE(QFileInfo::exists(QFile::decodeName(gone + ".TIF")));
    // The operation stays set up in the engine.
    EXPECT_EQ(station->Engine().Settings().convertFormat, CleanupSettings::Png);
}

TEST_F(BatchConvertJob, CancelInTheEnginesDialogChangesNothing) {
    const QByteArray p1 = Page("P1.TIF");
    Open({Record(p1)});
    station->LoadRecord(1); // the file size read on opening is written back
    const QByteArray before = Bytes();
    const std::pair<Job, const char*> jobs[] = {{Job::Convert, "Batch file conversion canceled by user."},
                                                {Job::Resize, "Batch processing job canceled."}};
    for (const auto& [job, text] : jobs) {
        prompts.Clear();
        prompts.OnModal([](QDialog&) { return int(QDialog::Rejected); });
        BatchConvert::Run(*station, job);
        ASSERT_EQ(prompts.records.size(), 2u);
        EXPECT_EQ(prompts.records[1].text, text);
        EXPECT_EQ(prompts.records[1].title, "Vantrel");
        EXPECT_TRUE(station->StatusDialog.isNull());
        EXPECT_EQ(station->CurrentRecordNumber, 1);
    }
    // Has any change left in the held record written out, so that the byte comparison would show
    // it.
    station->LoadRecord(1);
    EXPECT_EQ(Bytes(), before);
    EXPECT_FALSE(QFileInfo::exists(QFile::decodeName(p1 + ".TIF")));
}

TEST_F(BatchConvertJob, ResizeEstimatesTheTimeLeftFromTheLastRecord) {
    // Only the first image exists. The other 57 records are there for the count and are not
    // reached, as the hook cancels at the first yield.
    std::vector<IndexRecord> records{Record(Page("P1.TIF"))};
    for (int i = 2; i <= 58; ++i)
        records.push_back(Record(QFile::encodeName(dir.filePath(QString("GONE%1.TIF").arg(i)))));
    Open(records);
    AnswerOperation([](CleanupSettings& s) {
        s.resizePercent = 50;
        s.resolutionOn = false;
    });
    clock.Step = 3.4; // each reading of the clock is 3.4 seconds after the one before
    QStringList lines;
    events.OnYield = [&](long) {
        frmStatusDialog& d = Progress();
        lines << d.lblDoing->text() << d.lblEstTime->text() << d.lblTimeTook->text();
        d.CancelButton->click();
    };
    BatchConvert::Run(*station, Job::Resize);
    // The 7 seconds are two clock steps, 6.8 rounded, while the estimate uses one step: 57 * 3.4 =
    // 193.8 seconds, 00:03:14. A single set of three lines also shows that there was only one
    // yield.
    EXPECT_EQ(lines,
              (QStringList{"Batch Processing - Resize", "Estimated time to complete 57 files is 00:03:14",
                           "Last resize took 7 seconds"}));
    // Cancel ends the loop before the next record; the final message is still shown.
    EXPECT_EQ(prompts.Texts().last(), "All images have been resized.");
    EXPECT_EQ(prompts.records.back().title, "Batch Process - Resize");
    // The number has already moved on to 2 while the record in memory is still the finished first
    // one.
    EXPECT_EQ(station->CurrentRecordNumber, 2);
    EXPECT_EQ(State(station->CurrentRecord), "-1 P1.TIF.TIF");
    EXPECT_GT(QFileInfo(dir.filePath("P1.TIF.TIF")).size(), 0);
}

// The final message comes with the main window enabled and the progress
// dialog still loaded; the dialog is unloaded after it.
TEST_F(BatchConvertJob, FinalMessageComesBeforeTheDialogIsUnloaded) {
    QWidget window;
    fixtures::WindowUi ui(&window);
    station->Ui = &ui;
    Open({Record(Page("P1.TIF")), Record(Page("P2.TIF"))});
    for (const auto& [job, done] : {std::pair{Job::Convert, "All images have been converted."},
                                    {Job::Resize, "All images have been resized."}}) {
        prompts.Clear();
        AnswerOperation([](CleanupSettings& s) { s.resizePercent = 50; });
        QString atMessage;
        // The text must match whole, so a message with a failure count added would leave atMessage
        // empty and fail the test.
        prompts.OnPrompt = [&](const ScriptedPrompts::Record& r) {
            if (r.text == done)
                atMessage = QString("dialog %1, window %2")
                                .arg(station->StatusDialog.isNull() ? "unloaded" : "loaded")
                                .arg(window.isEnabled() ? "enabled" : "disabled");
        };
        BatchConvert::Run(*station, job);
        prompts.OnPrompt = nullptr;
        EXPECT_EQ(atMessage, "dialog loaded, window enabled") << done;
        EXPECT_TRUE(station->StatusDialog.isNull()) << done;
    }
    // The fixture's station outlives ui and window, so it must not keep a pointer to them.
    station->Ui = nullptr;
}

TEST_F(BatchConvertJob, EmptyOrMissingIndexAndOcr) {
    // A file of no bytes with its path set counts as an open index of no records: the job asks for
    // the operation, opens its dialog and reports completion.
    fixtures::WriteBytes(index, "");
    station->OpenIndexPath = index;
    station->RecordCount = 0;
    AnswerOperation([](CleanupSettings&) {});
    BatchConvert::Run(*station, Job::Convert);
    ASSERT_EQ(prompts.records.size(), 2u);
    EXPECT_EQ(prompts.records[1].text, "All images have been converted.");
    EXPECT_EQ(events.BusyCalls, 1) << "the progress dialog opened";
    EXPECT_EQ(events.UnbusyCalls, 1);
    EXPECT_TRUE(station->StatusDialog.isNull());
    EXPECT_EQ(QFileInfo(index).size(), 0);

    prompts.Clear();
    // Without an index path the job stops before the engine's dialog, so one message is all that
    // appears.
    station->OpenIndexPath.clear();
    BatchConvert::Run(*station, Job::Resize);
    ASSERT_EQ(prompts.records.size(), 1u);
    EXPECT_EQ(prompts.records[0].text, "No index loaded. Please choose Load from the File menu to open one.");

    // The three menu items stay hidden, but their commands work.
    Open({Record(Page("P1.TIF"))});
    frmMain window(*station);
    Startup::OpenIndex(*station, window, index, 1);
    station->NotAvailableMessage = "This feature is not available in this version.";
    for (QAction* hidden : {window.mcBatchConvert, window.mc_BatchResize, window.mcBatchOcr})
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
    prompts.Clear();
    // Batch OCR keeps its message where Tesseract's data are missing.
    QTemporaryDir noData;
    // Points the data lookup at a folder that exists but is empty, so the command finds no data
    // whatever the machine has installed.
    TessData::SetFolder(QFile::encodeName(noData.path()).toStdString());
    window.mcBatchOcr->trigger();
    TessData::SetFolder({});
    ASSERT_EQ(prompts.records.size(), 1u);
    EXPECT_EQ(prompts.records[0].text, "This feature is not available in this version.");
    EXPECT_EQ(prompts.records[0].title, "Vantrel");

    prompts.Clear();
    AnswerOperation([](CleanupSettings&) {});
    window.mc_BatchResize->trigger();
    EXPECT_EQ(prompts.Texts().last(), "All images have been resized.");
    EXPECT_TRUE(window.isEnabled());
    EXPECT_GT(QFileInfo(dir.filePath("P1.TIF.TIF")).size(), 0);
    window.ForceClose = true;
}
