// The index subcommands of vantrel-batch against the window's own commands on
// the same generated batch, and the guarantees of parallel, sharded and
// interrupted runs.
#include "cli/BatchFolder.h"
#include "cli/BatchProcess.h"
#include "cli/RecordLocks.h"
#include "commit/CommitCommands.h"
#include "commit/FixedImageCommands.h"
#include "components/cleanup/CleanupEngine.h"
#include "enhance/BatchConvert.h"
#include "enhance/BatchEnhance.h"
#include "fixtures/Fixtures.h"
#include "indexing/SortCommands.h"
#include "jobs/BatchJob.h"
#include "jobs/RangeAnswer.h"
#include "jobs/frmBatchSettings.h"
#include "platform/Clock.h"
#include "platform/Events.h"
#include "platform/ScriptedPrompts.h"
#include "review/BatchRotate.h"
#include "store/Station.h"

#include <QCheckBox>
#include <QDialog>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>

// GoogleTest finds PrintTo through the namespace of the argument's type. QString and IndexRecord
// are global, so these overloads stand outside the unnamed namespace below.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

// Records as the failure messages show them.
void PrintTo(const IndexRecord& r, std::ostream* os) {
    *os << "{deleted " << r.Deleted << ", enhanced " << r.Enhanced << ", rotation " << r.RotationDegrees
        << ", size " << r.FileSize << ", " << r.ImagePathTrimmed().constData() << ", "
        << r.EnhancedPathTrimmed().left(r.EnhancedPathTrimmed().indexOf('\0')).constData() << "}";
}

namespace {

using batchprocess::Result;

// The files that only one side has, or that differ.
QStringList Differing(const std::map<QString, QByteArray>& a, const std::map<QString, QByteArray>& b) {
    // Returns names and not a yes or no, so a failed comparison with an empty list prints which
    // files are wrong.
    QStringList names;
    for (const auto& [name, bytes] : a)
        if (!b.count(name) || b.at(name) != bytes)
            names << name;
    // Names in both maps were settled by the first loop. This one adds only those missing from the
    // first map, so no name appears twice.
    for (const auto& [name, bytes] : b)
        if (!a.count(name))
            names << name;
    return names;
}

std::vector<IndexRecord> Records(const QByteArray& index) {
    std::vector<IndexRecord> records;
    // Only whole records are decoded; a shorter rest at the end is passed over.
    for (int i = 0; i + IndexRecord::Size <= index.size(); i += IndexRecord::Size)
        records.push_back(IndexRecord::Decode(reinterpret_cast<const uint8_t*>(index.constData()) + i));
    return records;
}

// The window's station on an index, without a main window, answering the
// range dialog as told.
struct Window {
    // The station is built from the prompts, events and clock, so they are declared before it and
    // outlive it.
    ScriptedPrompts prompts;
    ScriptedEvents events;
    FakeClock clock;
    Station station;

    Window(const QString& index, const QString& registry, const QString& program)
        : station(prompts, events, clock, program, registry.toStdString()) {
        station.OpenIndexPath = index;
        station.RecordCount = Station::CountRecords(index);
    }
    // The destructor's body runs before the members are destroyed, so the station still exists
    // while its dialogs are unloaded.
    ~Window() { UnloadBatchDialogs(station); }
    // Queues the answer and returns; the dialog opens later, inside the command. That is why the
    // lambda takes skipEnhanced by value.
    void AnswerRange(const QString& start, const QString& end, bool skipEnhanced = false) {
        AnswerRangeDialog(prompts, start, end,
                          [skipEnhanced](frmBatchSettings& r) { PlainRange(r, skipEnhanced); });
    }
};

class IndexCommands : public ::testing::Test {
protected:
    QString Folder(const char* name) const { return dir.filePath(name); }
    // The window's station and the started process use this same file, so both sides work with the
    // same settings.
    QString Registry() const { return dir.filePath("registry.reg"); }
    Result Batch(const QStringList& args) { return batchprocess::Run(args, Registry()); }

    QTemporaryDir dir;
};

// For each row, two equal batches are made in folders w and c. The window's command works on the
// first and the subcommand on the second, and then records and files must agree once w's paths are
// rewritten as c's.
TEST_F(IndexCommands, SubcommandsLeaveTheRecordsAndFilesTheWindowCommandsLeave) {
    struct Row {
        const char* what;
        QStringList args; // after the index
        std::function<void(Window&)> window;
        // Stays 0 where the command meets no failure. Make leaves out the image of record 9 (index
        // 10 - 2), so the rows that have to read it expect 1.
        int exit = 0;
        bool belowThirdPage = false; // --below-kb the size of record 3's image
    };
    const int n = 10;
    const QString all = QString::number(n);
    const QString resizeIni = dir.filePath("resize.ini");
    // Read by both sides: the window loads it into its engine and the process gets it through
    // --settings.
    fixtures::WriteBytes(resizeIni, "[Resize]\nEnabled=1\nMode=Percent\nPercent=50\n");
    const Row rows[] = {
        {"enhance",
         {"enhance", "--jobs", "2"},
         [&](Window& w) {
             w.AnswerRange("1", all);
             BatchEnhance::CurrentSettings(w.station);
         },
         1},
        {"enhance from 3, skipping enhanced records",
         {"enhance", "--from", "3", "--skip-enhanced"},
         [&](Window& w) {
             // Record 9 lacks its image, but its index 8 gives 8 % 5 == 3, so it is already
             // flagged as enhanced. Skipping such records passes over it, and the exit code stays
             // 0.
             w.AnswerRange("3", all, true);
             BatchEnhance::CurrentSettings(w.station);
         }},
        {"rotate 270 over 2..5",
         {"rotate", "--by", "270", "--from", "2", "--to", "5"},
         [](Window& w) {
             // The range must match --from 2 --to 5, and a left turn in the window is the
             // counterpart of 270 degrees on the command line.
             w.AnswerRange("2", "5");
             BatchRotate::Run(w.station, BatchRotate::Left);
         }},
        {"commit",
         {"commit", "--jobs", "2"},
         [&](Window& w) {
             w.AnswerRange("1", all);
             Commit::ProcessMultipleImages(w.station);
         }},
        {"replace-enhanced",
         {"replace-enhanced"},
         [&](Window& w) {
             w.AnswerRange("1", all);
             FixedImages::ReplaceWithEnhanced(w.station);
         }},
        {"remove-fixed",
         {"remove-fixed"},
         [&](Window& w) {
             w.AnswerRange("1", all);
             FixedImages::RemoveFixedImages(w.station);
         }},
        {"remove-blank below the third page's size",
         {"remove-blank"},
         [](Window& w) {
             // Makes record 3 the current one, whose image size is the limit. The process is given
             // the same limit as a number through --below-kb.
             w.station.LoadRecord(3);
             FixedImages::RemoveBlankPages(w.station);
         },
         0,
         true},
        {"resize to half with a settings file",
         {"resize", "--jobs", "2", "--settings", "RESIZE_INI"},
         [&](Window& w) {
             // The settings must be in the engine before Run opens the dialog, because the
             // scripted answer accepts the dialog without changing anything in it.
             w.station.Engine().LoadSettings(resizeIni);
             w.prompts.OnModal(
                 [](QDialog&) { return int(QDialog::Accepted); }); // the operation dialog as loaded
             BatchConvert::Run(w.station, BatchConvert::Job::Resize);
         },
         1},
        {"sort by size",
         {"sort", "--by", "size"},
         [](Window& w) { SortCommands::SortIndex(w.station, IndexSort::Key::Size); }},
        {"sort by name",
         {"sort", "--by", "name"},
         [](Window& w) { SortCommands::SortIndex(w.station, IndexSort::Key::Name); }},
    };
    batchfolder::Options options;
    options.pages = n;
    options.missingImage = true; // the engine's failure on it is part of the record effects
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const QString w = Folder("w"), c = Folder("c");
        const QString windowIndex = batchfolder::Make(w, options);
        const QString cliIndex = batchfolder::Make(c, options);
        // Kept to show later that the command did something: two sides that both did nothing would
        // agree as well.
        const auto original = fixtures::ReadIndex(cliIndex);
        {
            // The block ends the window's station before the process starts and before any files
            // are compared.
            Window window(windowIndex, Registry(), dir.filePath("prog"));
            row.window(window);
        }
        // Puts the index right after the subcommand: "rotate", "--by", "270" becomes rotate, the
        // path of job.idx, --by, 270.
        QStringList args = QStringList{row.args[0], cliIndex} + row.args.mid(1);
        // The table holds a placeholder for the path of the settings file, replaced here as a
        // whole argument.
        args.replaceInStrings("RESIZE_INI", resizeIni);
        // Record 3 is the page with index 2, hence P002.TIF. Seventeen significant digits bring a
        // double back unchanged, so the limit is the exact size and not a rounded one: 1500 bytes
        // would be passed as 1.46484375.
        if (row.belowThirdPage)
            args << "--below-kb" << QString::number(QFileInfo(c + "/P002.TIF").size() / 1024.0, 'g', 17);
        const Result r = Batch(args);
        EXPECT_EQ(r.exit, row.exit) << r.err.toStdString();
        // The closing summary has to appear even in the rows that end with exit code 1.
        EXPECT_TRUE(r.err.contains("done,")) << r.err.toStdString();
        // The index stores full paths, so the two batches would differ in each record if w were
        // not written as c first.
        const auto windowFiles = batchfolder::ContentsAs(w, c);
        const auto cliFiles = batchfolder::Contents(c);
        // Compared as records before the raw files, because a failure then prints readable fields.
        EXPECT_EQ(fixtures::ReadIndex(cliIndex), Records(windowFiles.at("job.idx")));
        // The batch lists its pages in name order already: only that sort leaves it as it was.
        if (QString(row.what) != "sort by name") {
            EXPECT_NE(fixtures::ReadIndex(cliIndex), original) << "the command changed no record";
        }
        // Covers the images too: pages that were changed, added or removed on one side only.
        EXPECT_EQ(Differing(windowFiles, cliFiles), QStringList{});
    }
}

// Runs the command on a fresh batch in `folder` and returns what it left.
std::map<QString, QByteArray> RunFresh(IndexCommands& t, const QString& folder, const batchfolder::Options& o,
                                       const QStringList& args, const QString& registry) {
    // Make empties the folder first, so a test can call this repeatedly with one folder name. The
    // paths in the index then stay equal from run to run, and the results can be compared byte for
    // byte.
    const QString index = batchfolder::Make(folder, o);
    const Result r = batchprocess::Run(QStringList{args[0], index} + args.mid(1), registry);
    EXPECT_EQ(r.exit, 0) << r.err.toStdString();
    (void)t;
    // The contents are held in memory, so the next run may overwrite the folder.
    return batchfolder::Contents(folder);
}

TEST_F(IndexCommands, OneAndTwoWorkersLeaveTheSameBytes) {
    batchfolder::Options o;
    o.pages = 12;
    for (const char* command : {"enhance", "commit"}) {
        SCOPED_TRACE(command);
        const QString folder = Folder("b");
        const auto one = RunFresh(*this, folder, o, {command, "--jobs", "1"}, Registry());
        const auto two = RunFresh(*this, folder, o, {command, "--jobs", "2"}, Registry());
        EXPECT_EQ(one.size(), two.size());
        // Compared inside EXPECT_TRUE, so a failure prints this message and not the bytes of all
        // the images.
        EXPECT_TRUE(one == two) << "a two-worker run left other bytes than a one-worker run";
    }
}

TEST_F(IndexCommands, FourShardRunsAtOnceLeaveWhatOneRunLeaves) {
    batchfolder::Options o;
    // Fourteen records do not divide by four, so the shards are of unequal size.
    o.pages = 14;
    const QString folder = Folder("s");
    const auto whole = RunFresh(*this, folder, o, {"enhance", "--jobs", "1"}, Registry());
    const QString index = batchfolder::Make(folder, o);
    QProcess shards[4];
    // All four are started before the first is waited for, so they work on the same index file at
    // the same time. Shards count from 1: k = 0 gives "1/4" and k = 3 gives "4/4".
    for (int k = 0; k < 4; ++k)
        batchprocess::Start(
            shards[k], {"enhance", index, "--jobs", "1", "--shard", QString("%1/4").arg(k + 1)}, Registry());
    for (QProcess& p : shards) {
        const Result r = batchprocess::Finish(p);
        EXPECT_EQ(r.exit, 0) << r.err.toStdString();
    }
    EXPECT_TRUE(batchfolder::Contents(folder) == whole) << "four shards left other bytes than one run";
}

TEST_F(IndexCommands, CtrlCStopsCleanlyAndTheResumedRunEndsAsAnUninterruptedOne) {
    batchfolder::Options o;
    // Many large pages make the run long enough for the signal to arrive before its end.
    o.pages = 40;
    o.width = 900;
    o.height = 1200;
    const QString folder = Folder("i");
    const auto uninterrupted = RunFresh(*this, folder, o, {"enhance", "--skip-enhanced"}, Registry());

    const QString index = batchfolder::Make(folder, o);
    QProcess p;
    // waitForReadyRead wakes only for the current read channel, and the progress text awaited
    // below comes on standard error.
    p.setReadChannel(QProcess::StandardError);
    batchprocess::Start(p, {"enhance", index, "--skip-enhanced", "--jobs", "2"}, Registry());
    QByteArray err;
    // Ends at the first progress report, when the process stops, or after 30 seconds without
    // output. The ASSERT below tells the first case from the other two.
    while (!err.contains("done (") && p.state() != QProcess::NotRunning && p.waitForReadyRead(30000))
        err += p.readAllStandardError();
    ASSERT_TRUE(err.contains("done (")) << err.toStdString();
    ::kill(pid_t(p.processId()), SIGINT);
    const Result stopped = batchprocess::Finish(p);
    // Finish returns only what was not yet read, so it is added to the text gathered in the loop.
    err += stopped.err.toLocal8Bit();
    // By shell convention a process ended by a signal reports 128 plus its number, and SIGINT is
    // 2.
    EXPECT_EQ(stopped.exit, 130) << err.toStdString();
    EXPECT_TRUE(err.contains("stopped by a signal")) << err.toStdString();

    // Every record is either untouched or finished: a flagged record's image is there and whole.
    const auto records = fixtures::ReadIndex(index);
    int finished = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        // Make flags the records with i % 5 == 3 as enhanced from the start, so they say nothing
        // about this run and are not counted.
        if (i % 5 == 3 || !IndexRecord::IsTrue(records[i].Enhanced))
            continue;
        ++finished;
        const QString fix = QFile::decodeName(records[i].EnhancedPathTrimmed());
        // The path inside the folder is the key into the uninterrupted run's files. A half-written
        // image would differ here.
        EXPECT_EQ(fixtures::ReadBytes(fix), uninterrupted.at(QDir(folder).relativeFilePath(fix))) << i;
    }
    EXPECT_GT(finished, 0);
    // Of 40 records, 8 were enhanced beforehand, so 32 were left to do. A count of 32 would mean
    // that the signal came too late to test anything.
    EXPECT_LT(finished, o.pages - o.pages / 5) << "the run was not stopped before its end";

    // Skipping enhanced records is what makes this a resumption: finished records are passed over
    // and only the rest are worked on.
    const Result resumed = Batch({"enhance", index, "--skip-enhanced"});
    EXPECT_EQ(resumed.exit, 0) << resumed.err.toStdString();
    EXPECT_TRUE(batchfolder::Contents(folder) == uninterrupted) << "the resumed run left other bytes";
}

TEST_F(IndexCommands, BadInputIsRefusedWithAMessageAndChangesNothing) {
    const QString folder = Folder("x");
    const QString index = batchfolder::Make(folder);
    const QString garbled = dir.filePath("garbled.ini");
    fixtures::WriteBytes(garbled, "[Deskew]\nEnabled=banana\nMaxAngle=-99999\n");
    const QString torn = dir.filePath("torn.idx");
    // One whole record and seven bytes of the next, so the file's length is not a multiple of the
    // record size.
    fixtures::WriteBytes(torn, fixtures::ReadBytes(index).left(IndexRecord::Size + 7));
    // The garbled and torn files lie beside the batch folder, not in it, so they play no part in
    // this comparison.
    const auto before = batchfolder::Contents(folder);

    // Exit code 2 stands for a command line that is wrong in itself, such as --to 11 on ten
    // records. Code 1 is for files that cannot be used and for records held by another run. The
    // last field is a piece of the expected message.
    struct Row {
        QStringList args;
        int exit;
        const char* says;
    } rows[] = {
        {{"enhance", dir.filePath("none.idx")}, 1, "does not exist"},
        {{"enhance", folder}, 1, "cannot be read"},
        {{"enhance", torn}, 1, "not a whole number of records"},
        {{"enhance", index, "--from", "0"}, 2, "are not in"},
        {{"enhance", index, "--to", "11"}, 2, "are not in"},
        {{"enhance", index, "--from", "7", "--to", "3"}, 2, "are not in"},
        {{"enhance", index, "--from", "two"}, 2, "whole number"},
        {{"enhance", index, "--shard", "5/4"}, 2, "--shard needs K/N"},
        {{"enhance", index, "--shard", "x/y"}, 2, "--shard needs K/N"},
        {{"enhance", index, "--shard", "0/4"}, 2, "--shard needs K/N"},
        {{"enhance", index, "--jobs", "0"}, 2, "--jobs needs"},
        {{"enhance", index, "--settings", garbled}, 1, "cannot be used"},
        {{"enhance", index, "--settings", dir.filePath("none.ini")}, 1, "could not be loaded"},
        {{"enhance", index, "--frobnicate"}, 2, "unknown option"},
        {{"rotate", index, "--by", "45"}, 2, "--by needs"},
        {{"sort", index, "--by", "date"}, 2, "--by needs"},
    };
    // Another run holds record 3.
    RecordLocks held;
    // The commit covers the whole index and so meets record 3, while the second row names the
    // shard that record belongs to.
    const Row whileHeld[] = {
        {{"commit", index}, 1, "record 3 of"},
        {{"enhance", index, "--shard", "3/4"}, 1, "another run"},
    };
    std::vector<Row> all(std::begin(rows), std::end(rows));
    all.push_back({{}, 0, "(record 3 is locked from here on)"});
    all.insert(all.end(), std::begin(whileHeld), std::end(whileHeld));
    for (const Row& row : all) {
        // Empty arguments mark the point in the list where this process takes the lock. The rows
        // before it run with all records free and those after it with record 3 held; the lock
        // lasts beyond the loop, for the check that follows.
        if (row.args.isEmpty()) {
            int32_t busy = 0;
            std::string error;
            ASSERT_TRUE(held.Lock(fixtures::Native(index), {3}, &busy, &error)) << error;
            continue;
        }
        SCOPED_TRACE(row.args.join(' ').toStdString());
        const Result r = Batch(row.args);
        EXPECT_EQ(r.exit, row.exit);
        EXPECT_TRUE(r.err.contains(row.says)) << r.err.toStdString();
        EXPECT_TRUE(batchfolder::Contents(folder) == before) << "a refused run changed the batch";
    }
    // Records of the index that no other run holds can be worked on meanwhile.
    const Result other = Batch({"rotate", index, "--by", "90", "--shard", "2/4"});
    EXPECT_EQ(other.exit, 0) << other.err.toStdString();
    const auto records = fixtures::ReadIndex(index);
    // Record 2 has index 1 and starts at 90 degrees, so the turn by 90 brings it to 180.
    EXPECT_EQ(records[1].RotationDegrees, (90 + 90) % 360);
    EXPECT_EQ(records[2].RotationDegrees, 180) << "record 3 belongs to shard 3/4";
}

TEST_F(IndexCommands, ListPrintsEachRecordAsALineOrAJsonObject) {
    const QString folder = Folder("l");
    const QString index = batchfolder::Make(folder);
    const Result plain = Batch({"list", index, "--from", "4", "--to", "5"});
    ASSERT_EQ(plain.exit, 0) << plain.err.toStdString();
    // The output ends with a newline, and the empty piece after it would otherwise count as a
    // third line.
    const QStringList lines = plain.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    // Record 4 has index 3: not deleted (3 % 7 is not 5), enhanced (3 % 5 == 3), turned by 3 * 90
    // = 270, with size (3 * 7 % 10) * 1000 + 1 = 1001. The enhanced flag is stored as -1 and
    // printed as 1.
    EXPECT_EQ(lines[0], "4\t0 1 0 270\t1001\t" + folder + "/P003.TIF\t" + folder + "/E3.TIF");

    const Result json = Batch({"list", index, "--json"});
    ASSERT_EQ(json.exit, 0) << json.err.toStdString();
    const QStringList objects = json.out.split('\n', Qt::SkipEmptyParts);
    // Each record is a JSON object on a line of its own, so the lines are parsed one by one and
    // not as one document.
    ASSERT_EQ(objects.size(), 10);
    const QJsonObject sixth = QJsonDocument::fromJson(objects[5].toUtf8()).object();
    EXPECT_EQ(sixth["record"].toInt(), 6);
    EXPECT_EQ(sixth["image"].toString(), folder + "/P005.TIF");
    // Index 5 gives 5 % 7 == 5, hence deleted; 5 % 5 == 0, hence not enhanced; and 5 % 4 * 90 = 90
    // degrees.
    EXPECT_TRUE(sixth["deleted"].toBool());
    EXPECT_FALSE(sixth["enhanced"].toBool());
    EXPECT_EQ(sixth["rotation"].toInt(), 90);
    EXPECT_EQ(sixth["enhanced_path"].toString(), "");
}

} // namespace

namespace {

// The scripts in scripts/slurm on the cluster that scripts/services.sh starts.
TEST_F(IndexCommands, SlurmArrayOfFourShardsLeavesWhatOneRunLeavesAndReportsTheBatch) {
    const QByteArray conf = qgetenv("VANTREL_SLURM_CONF");
    if (conf.isEmpty())
        GTEST_SKIP() << "no Slurm cluster: start the test services (scripts/services.sh) to run this test";
    batchfolder::Options o;
    o.pages = 14;
    const QString folder = Folder("slurm");
    // The expected result comes from a single run in the same folder, so the stored paths match
    // those of the array.
    const auto whole = RunFresh(*this, folder, o, {"enhance", "--jobs", "1"}, Registry());
    const QString index = batchfolder::Make(folder, o);

    QProcess submit;
    QProcessEnvironment env = batchprocess::Environment(Registry());
    env.insert("SLURM_CONF", QString::fromLocal8Bit(conf));
    env.insert("VANTREL_BATCH", VANTREL_BATCH);
    // The logs go to the parent of the batch folder, where the final comparison does not see them.
    env.insert("VANTREL_SLURM_LOGS", dir.path());
    submit.setProcessEnvironment(env);
    // The report and the images are read as soon as this returns, so the script is told to wait
    // for the jobs.
    submit.start(VANTREL_SOURCE_DIR "/scripts/slurm/submit", {"--wait", index, "4", "enhance"});
    ASSERT_TRUE(submit.waitForFinished(300000));
    EXPECT_EQ(submit.exitCode(), 0) << submit.readAllStandardError().toStdString();

    // The report: one JSON object per record, every record enhanced.
    const QString report = index + ".json";
    const QStringList lines = QString::fromUtf8(fixtures::ReadBytes(report)).split('\n', Qt::SkipEmptyParts);
    // The ASSERT protects the loop below, which takes one line for each record by index.
    ASSERT_EQ(lines.size(), o.pages);
    for (int i = 0; i < o.pages; ++i) {
        const QJsonObject record = QJsonDocument::fromJson(lines[i].toUtf8()).object();
        EXPECT_EQ(record["record"].toInt(), i + 1);
        // Holds for the records enhanced by Make as well as for those done by the array.
        EXPECT_TRUE(record["enhanced"].toBool()) << i;
    }
    // The report lies in the batch folder beside the index. The single run made none, so it has to
    // go before the contents are compared.
    QFile::remove(report);
    EXPECT_TRUE(batchfolder::Contents(folder) == whole) << "the array left other bytes than one run";
}

} // namespace
