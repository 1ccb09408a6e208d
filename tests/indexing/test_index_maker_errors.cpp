// The index maker on bad input: paths, unwritable indexes, unreadable or
// looping directories, awkward names and a very full folder.
#include "IndexMakerFixture.h"
#include "indexing/IndexNames.h"
#include "store/IndexWriter.h"

#include <QFileInfo>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

TEST_F(IndexMakerTest, TooShortDirectoryIsRefusedAndTheSummaryFollows) {
    // An empty directory and a bare drive letter are both shorter than the three characters that a
    // path without a leading slash needs.
    for (const QString& directory : {QString(""), QString("C:")}) {
        prompts.Clear();
        IndexRun run = Options(dir.filePath("out.idx"));
        run.Directory = directory;
        EXPECT_EQ(Run(run), 0);
        // The refusal does not end the run early: its message comes first and the usual summary
        // follows, with a blank for the total of 0.
        ASSERT_EQ(prompts.records.size(), 2u);
        EXPECT_EQ(prompts.records[0].text, "You must supply a directory to scan.");
        EXPECT_EQ(prompts.records[0].title, "Find Files - Error");
        EXPECT_EQ(prompts.records[1].text, "There where 0 files found.  (Index Total: )");
    }
}

TEST_F(IndexMakerTest, IndexThatCannotBeOpenedIsReportedAndNothingIsScanned) {
    File("X.TIF");
    // Permissions do not hold back root: it gets a folder of the kernel's instead.
    QString readOnly = dir.filePath("ro");
    if (::geteuid() == 0) {
        readOnly = "/sys";
    } else {
        QDir().mkpath(readOnly);
        ::chmod(QFile::encodeName(readOnly).constData(), 0555);
    }
    // The phrase is the part of the message that tells a missing folder from a target that is
    // there but cannot be written.
    struct Case {
        QString typed;
        QString phrase;
    } cases[] = {
        {dir.filePath("missing/job7.idx"), "its folder does not exist"},
        {"Q:\\out\\job7.idx", "its folder does not exist"}, // an unmapped drive
        {readOnly + "/job7.idx", "cannot be opened for writing"},
        {root, "cannot be opened for writing"}, // a directory
    };
    for (const Case& c : cases) {
        prompts.Clear();
        ui.steps.clear();
        EXPECT_EQ(Run(Options(c.typed)), 0);
        // A single message: unlike a directory that is too short, an index that cannot be opened
        // leaves out the summary.
        ASSERT_EQ(prompts.records.size(), 1u) << c.typed.toStdString();
        // The message quotes the path as it was typed, also for a drive that leads nowhere.
        EXPECT_TRUE(prompts.records[0].text.startsWith("The index file [" + c.typed + "]"));
        EXPECT_TRUE(prompts.records[0].text.contains(c.phrase)) << prompts.records[0].text.toStdString();
        EXPECT_EQ(prompts.records[0].title, "Index Maker");
        // The start and the end of the run are still announced as a pair, but the progress display
        // is not opened in between.
        EXPECT_EQ(ui.steps, QStringList({"RunStarting", "RunEnded"}));
        EXPECT_EQ(totals.TotalFiles, 0);
    }
    // The run must not create the folder that it found missing.
    EXPECT_FALSE(QFile::exists(dir.filePath("missing")));
}

TEST_F(IndexMakerTest, WriteFailureKeepsExactlyTheRecordsWrittenBefore) {
    for (const char* name : {"A.TIF", "B.TIF", "C.TIF", "D.TIF", "E.TIF"})
        File(name);
    Dir("S");
    File("S/F.TIF");
    // With and without the pause before sub-directories (records are written
    // in groups, so the failure must still be found at the right record).
    for (const int pause : {5, 0}) {
        SettingsStore(dir.filePath("registry.reg").toStdString())
            .WriteRegSetting("Settings", "Index Maker Pause", pause);
        prompts.Clear();
        ui.file.clear();
        // Without new totals the second round would report an index total of 6.
        IndexTotals fresh;
        totals = fresh;
        // The runs append, so a file left from the first round would already stand at the limit
        // and no record would fit.
        QFile::remove(dir.filePath("out.idx"));
        // The file may grow to three records and a part of the fourth.
        rlimit saved;
        ::getrlimit(RLIMIT_FSIZE, &saved);
        // Going over the size limit raises this signal, which by default kills the process. When
        // it is ignored, the write fails with an error that the run can report.
        auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved;
        // 3 x 2060 + 100 = 6280 bytes: three records fit and the fourth breaks off after 100
        // bytes. Just the soft limit is lowered, so that it can be raised again afterwards without
        // special rights.
        limited.rlim_cur = 3 * IndexRecord::Size + 100;
        ::setrlimit(RLIMIT_FSIZE, &limited);
        const int32_t written = Run(Options(dir.filePath("out.idx")));
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);

        EXPECT_EQ(written, 3) << pause;
        // 6180 bytes, not 6280: the 100 bytes of the broken fourth record must have been removed
        // from the file.
        EXPECT_EQ(fixtures::ReadBytes(dir.filePath("out.idx")).size(), 3 * IndexRecord::Size);
        ASSERT_EQ(prompts.records.size(), 2u);
        // The record is named by its place in the index, counting from 1, even when several were
        // written together.
        EXPECT_TRUE(prompts.records[0].text.startsWith("Record 4 could not be written to the index file [" +
                                                       dir.filePath("out.idx") + "]"));
        EXPECT_EQ(prompts.records[1].text, "There where 3 files found.  (Index Total: 3)");
        EXPECT_FALSE(ui.file.contains("Scanning: S")) << pause; // the walk stops
    }
}

TEST_F(IndexMakerTest, UnreadableDirectoryIsPassedOverByName) {
    File("X.TIF");
    Dir("Gone");
    File("Gone/G.TIF");
    Dir("Keep");
    const QByteArray k = File("Keep/K.TIF", 9);
    const QByteArray x = QFile::encodeName(root) + "/X.TIF";
    // It vanishes between being found and being entered.
    events.OnYield = [&](long) { QDir(root + "/Gone").removeRecursively(); };
    // X.TIF and Keep/K.TIF. A directory that has disappeared costs its own records and nothing
    // else.
    EXPECT_EQ(Run(Options(dir.filePath("out.idx"))), 2);
    EXPECT_TRUE(ui.file.contains("Directory cannot be read: " + root + "/Gone/"));
    std::vector<IndexRecord> got = fixtures::ReadIndex(dir.filePath("out.idx"));
    ASSERT_EQ(got.size(), 2u);
    // 10 is the length File gives when none is passed. X.TIF comes first because the files of the
    // root go before those of its sub-directories.
    EXPECT_EQ(got[0], Expected(x, 10));
    EXPECT_EQ(got[1], Expected(k, 9));
}

TEST_F(IndexMakerTest, UnreadableByPermissionsIsPassedOver) {
    // Taking the permissions away would have no effect for root, and L.TIF would be found.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every directory";
    Dir("Locked");
    File("Locked/L.TIF");
    File("X.TIF");
    ::chmod(QFile::encodeName(root + "/Locked").constData(), 0);
    // X.TIF alone. The permissions are given back straight after the run, because a folder without
    // them cannot be emptied when the test's files are cleared away.
    EXPECT_EQ(Run(Options(dir.filePath("out.idx"))), 1);
    ::chmod(QFile::encodeName(root + "/Locked").constData(), 0755);
    EXPECT_TRUE(ui.file.contains("Directory cannot be read: " + root + "/Locked/"));
}

TEST_F(IndexMakerTest, LinksBackUpTheTreeAreNotFollowed) {
    const QByteArray x = File("X.TIF", 3);
    Dir("Box");
    const QByteArray b = File("Box/B.TIF", 4);
    // This link leads from Box back to the root, and the next one from the root to itself.
    // Following either would find X.TIF and B.TIF again at each turn.
    ASSERT_EQ(::symlink("..", QFile::encodeName(root + "/Box/up").constData()), 0);
    ASSERT_EQ(::symlink(".", QFile::encodeName(root + "/self").constData()), 0);
    EXPECT_EQ(Run(Options(dir.filePath("out.idx"))), 2);
    std::vector<IndexRecord> got = fixtures::ReadIndex(dir.filePath("out.idx"));
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], Expected(x, 3));
    EXPECT_EQ(got[1], Expected(b, 4));
    // Box alone; the two links do not count as directories.
    EXPECT_EQ(totals.TotalDirectories, 1);
}

TEST_F(IndexMakerTest, AwkwardNamesAreRecordedAsRawBytes) {
    // Five levels of 200 letters with four slashes between them make 1004 bytes. Each single name
    // stays below the usual limit of 255, while the whole path with the root in front passes 1024.
    QByteArray longDir;
    for (int level = 0; level < 5; ++level)
        longDir += QByteArray(200, char('a' + level)) + "/";
    longDir.chop(1);
    Dir(longDir);
    // The literal in the middle is split because a hex escape takes in all the hex digits that
    // follow it: "\xaf" followed directly by "c", or "\xb8" by "de", would be read as one longer
    // number. The name that starts with ff fe is not valid UTF-8, so it comes through just as raw
    // bytes.
    const QList<QByteArray> names = {" spaced name .TIF",
                                     "quote\"s 'and' more.TIF",
                                     "\xc3\x9cn\xc3\xaf"
                                     "c\xc3\xb8"
                                     "de.TIF",
                                     "new\nline.TIF",
                                     "\xff\xfe latin1.TIF",
                                     longDir + "/far.TIF"};
    std::vector<IndexRecord> expected;
    for (const QByteArray& n : names)
        expected.push_back(Expected(File(n, 5), 5));
    IndexRun run = Options(dir.filePath("out.idx"));
    // None of these files has a companion, but the look-up is switched on so that it meets the
    // awkward names too.
    run.Companions = true;
    Run(run);
    const std::vector<IndexRecord> got = fixtures::ReadIndex(dir.filePath("out.idx"));
    ASSERT_EQ(got.size(), expected.size());
    // Looks for each record anywhere in the index, because the order of the files is the file
    // system's.
    for (const IndexRecord& e : expected)
        EXPECT_NE(std::find(got.begin(), got.end(), e), got.end()) << e.ImagePathTrimmed().constData();
    // The deepest path is longer than the field and is cut at 1024 bytes.
    EXPECT_GT(QFile::encodeName(root).size() + 1 + longDir.size(), IndexRecord::PathSize);
    // The progress line shows the decoded name with its line break left in, while the record holds
    // the bytes.
    EXPECT_TRUE(ui.file.contains("File found: " + QFile::decodeName("new\nline.TIF")));
    // Qt cannot remove a name that does not decode.
    ::unlink((QFile::encodeName(root) + "/\xff\xfe latin1.TIF").constData());
}

TEST_F(IndexMakerTest, FortyThousandFilesInOneFolder) {
    for (int i = 0; i < 40000; ++i)
        File("P" + QByteArray::number(i) + ".tif", 0);
    // Besides the count, this run checks the digit grouping in both texts.
    IndexRun run = Options(dir.filePath("out.idx"));
    run.SubDirectories = false;
    EXPECT_EQ(Run(run), 40000);
    // 40000 x 2060 = 82,400,000 bytes, so no record is lost or doubled.
    EXPECT_EQ(QFileInfo(dir.filePath("out.idx")).size(), qint64(40000) * IndexRecord::Size);
    EXPECT_EQ(ui.est.last(), "Files found: 40,000  (Total Files: 40,000)");
    EXPECT_EQ(prompts.Texts().last(), "There where 40,000 files found.  (Index Total: 40,000)");
}

// A run killed while it writes may leave the index ending inside a record.
// The next append cuts that torn record off, also when it finds nothing, so
// the file holds whole records only.
TEST_F(IndexMakerTest, ATornRecordOfAKilledRunIsCutOffOnTheNextAppend) {
    const QString index = IndexFile();
    std::vector<IndexRecord> five;
    for (int i = 1; i <= 5; ++i)
        five.push_back(fixtures::Record("/old/P" + QByteArray::number(i) + ".TIF"));
    // The tail may be anything from 1 byte to one short of a whole record of 2060; the values
    // between lie at half a record and just past it.
    for (const int torn : {1, 1030, 1031, 2059}) {
        fixtures::WriteIndex(index, five, QByteArray(torn, 'z'));
        Run(Options()); // the folder holds no image
        EXPECT_EQ(fixtures::ReadBytes(index).size(), qsizetype(5 * IndexRecord::Size)) << torn;
        // The five whole records must come through unchanged, not merely in the right number.
        EXPECT_EQ(fixtures::ReadIndex(index), five) << torn;
    }

    // A writer killed in the middle of its work, for real.
    QFile::remove(index);
    // Worked out before the fork, so the child has nothing left to do but write.
    const std::string native = fixtures::Native(index);
    const pid_t child = ::fork();
    // The child does not leave this loop by itself, so it cannot run on into the checks below.
    // SIGKILL ends it wherever it stands, with no destructor run and nothing closed in order.
    if (child == 0) {
        IndexWriter writer;
        writer.Open(native, false);
        for (int32_t n = 1;; ++n)
            writer.Write(fixtures::Record("/job/P" + QByteArray::number(n) + ".TIF"));
    }
    ASSERT_GT(child, 0);
    // Waits until at least 200 records, 412,000 bytes, are in the file, but gives up after 50000
    // turns of 200 microseconds, about ten seconds. A new QFileInfo each time gives the present
    // size and not a remembered one.
    for (int wait = 0; wait < 50000 && QFileInfo(index).size() < 200 * IndexRecord::Size; ++wait)
        ::usleep(200);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // Finds no image, so whatever changes in the file is the cutting of its tail.
    Run(Options());
    const QByteArray after = fixtures::ReadBytes(index);
    EXPECT_EQ(after.size() % IndexRecord::Size, 0);
    const std::vector<IndexRecord> records = fixtures::ReadIndex(index);
    ASSERT_GE(records.size(), 200u);
    // The child numbered its records from 1, so the record at position i must be P(i + 1). A gap
    // or damage in the middle would show here, not just a bad end.
    for (size_t i = 0; i < records.size(); ++i)
        EXPECT_EQ(records[i].ImagePathTrimmed(), "/job/P" + QByteArray::number(qsizetype(i + 1)) + ".TIF")
            << i;
}
