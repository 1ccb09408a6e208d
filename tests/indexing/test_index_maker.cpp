// The index maker's walk and runs on real directory trees, without widgets.
#include "IndexMakerFixture.h"
#include "indexing/IndexNames.h"
#include "platform/SettingsStore.h"

#include <algorithm>

namespace {
// Takes the field at its full size, so a zero byte in the padding does not end the copy.
QByteArray Raw(const IndexRecord::PathText& text) {
    return QByteArray(text.data(), int(text.size()));
}

// Every record as expected, and in walk order: the records below each
// directory are contiguous and its own files come before those of its
// sub-directories. The order within one directory is the file system's.
void ExpectDepthFirst(const std::vector<IndexRecord>& got, std::vector<IndexRecord> expected,
                      const std::vector<QByteArray>& directories) {
    // Sorts a copy, since the second half of the check needs the records in the order they were
    // written.
    std::vector<IndexRecord> sorted = got;
    auto byPath = [](const IndexRecord& a, const IndexRecord& b) {
        return Raw(a.ImagePath) < Raw(b.ImagePath);
    };
    std::sort(sorted.begin(), sorted.end(), byPath);
    std::sort(expected.begin(), expected.end(), byPath);
    // Ends just this helper when it fails, not the test that called it; the loop below relies on
    // equal sizes.
    ASSERT_EQ(sorted.size(), expected.size());
    for (size_t i = 0; i < sorted.size(); ++i)
        EXPECT_EQ(sorted[i], expected[i]) << expected[i].ImagePathTrimmed().constData();

    for (const QByteArray& d : directories) {
        // The closing slash keeps "Box1" from also claiming records of a directory such as
        // "Box10".
        const QByteArray prefix = d + "/";
        // Positions in the index, split by depth. For the prefix "/r/Box1/", "/r/Box1/P1.TIF" has
        // no further slash and is the directory's own, while "/r/Box1/Sub/Q1.TIF" lies below it.
        std::vector<size_t> own, below;
        for (size_t i = 0; i < got.size(); ++i) {
            const QByteArray path = got[i].ImagePathTrimmed();
            if (!path.startsWith(prefix))
                continue;
            (path.indexOf('/', prefix.size()) < 0 ? own : below).push_back(i);
        }
        std::vector<size_t> all = own;
        all.insert(all.end(), below.begin(), below.end());
        // Some directories have no record in a given case, for example when sub-directories are
        // switched off, and the minimum and maximum of an empty list must not be read.
        if (all.empty())
            continue;
        // Positions without a gap span exactly as many places as there are records: 3, 4, 5 gives
        // 5 - 3 + 1 = 3. With 3, 4, 6 the span is 4 for three records, so a foreign record lies
        // between them.
        EXPECT_EQ(*std::max_element(all.begin(), all.end()) - *std::min_element(all.begin(), all.end()) + 1,
                  all.size())
            << "records below " << d.constData() << " are not contiguous";
        // Comparing the last own record with the first one below is enough to order the two
        // groups, and it needs both to be present.
        if (!own.empty() && !below.empty()) {
            EXPECT_LT(*std::max_element(own.begin(), own.end()),
                      *std::min_element(below.begin(), below.end()))
                << d.constData() << ": its files must come before its sub-directories";
        }
    }
}
} // namespace

// Three levels, mixed-case extensions, companions (one of them empty, one
// differing in case), a hidden file, a dot-directory and an empty folder.
struct IndexMakerTree : IndexMakerTest {
    // Directories as raw bytes without a closing slash; ExpectDepthFirst adds it.
    QByteArray r, box1, sub, box2, deep;
    // The expected records for the three kinds of run: with companions, the same without them, and
    // the top directory alone.
    std::vector<IndexRecord> withCompanions, without, topOnly;

    void SetUp() override {
        // Must come first, because the lines below use the root that the base class has set up.
        IndexMakerTest::SetUp();
        r = QFile::encodeName(root);
        const QByteArray a = File("A.TIF", 11), b = File("b.tif", 12), c = File("c.Tif", 13);
        const QByteArray aFix = File("A.FIX", 5);
        File("b.FIX", 0); // empty: no companion
        File(".hidden.TIF");
        File("notes.txt");
        // Checks that the pattern has to match up to the end of the name: "*.TIF" must not take in
        // ".TIFF".
        File("page.TIFF");
        // Neither entered nor counted: its T.TIF is in no expected list, and the directory total
        // of 5 leaves it out.
        Dir(".thumbs");
        File(".thumbs/T.TIF");
        box1 = Dir("Box1");
        const QByteArray p1 = File("Box1/P1.TIF", 21), p1Fix = File("Box1/P1.FIX", 3),
                         p2 = File("Box1/P2.TIF", 22);
        sub = Dir("Box1/Sub");
        const QByteArray q1 = File("Box1/Sub/Q1.TIF", 31);
        box2 = Dir("Box2");
        const QByteArray r1 = File("Box2/R1.tif", 41), r1Fix = File("Box2/R1.FIX", 4);
        deep = Dir("Box2/Deep");
        const QByteArray s1 = File("Box2/Deep/S1.TIF", 51);
        File("Box2/Deep/S1.fix", 6); // the companion name is looked up exactly: "S1.FIX" does not exist
        Dir("Empty");

        // The three files of the top directory must stay in front, because topOnly picks them by
        // position.
        withCompanions = {Expected(a, 11, aFix),   Expected(b, 12),  Expected(c, 13),
                          Expected(p1, 21, p1Fix), Expected(p2, 22), Expected(q1, 31),
                          Expected(r1, 41, r1Fix), Expected(s1, 51)};
        // Copies each record, so that clearing the companion fields leaves withCompanions as it
        // is. The other fields must be the same in both kinds of run.
        for (IndexRecord rec : withCompanions) {
            rec.Enhanced = 0;
            rec.EnhancedPath = IndexRecord::Zeros();
            without.push_back(rec);
        }
        topOnly = {withCompanions[0], withCompanions[1], withCompanions[2]};
    }
};

TEST_F(IndexMakerTree, WritesEachDirectoryBeforeItsSubDirectoriesDepthFirst) {
    struct Case {
        bool subDirectories, companions;
        std::vector<IndexRecord>* expected;
    } cases[] = {
        {true, true, &withCompanions},
        {true, false, &without},
        {false, true, &topOnly},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "sub-directories " << c.subDirectories << " companions " << c.companions);
        // Totals run on from one run to the next, so without this the second case would report 16
        // files instead of 8.
        totals = {};
        prompts.Clear();
        IndexRun run = Options();
        run.Append = false;
        run.SubDirectories = c.subDirectories;
        run.Companions = c.companions;
        EXPECT_EQ(Run(run), int32_t(c.expected->size()));
        ExpectDepthFirst(Records(), *c.expected, {r, box1, sub, box2, deep});
        // Empty is counted although it gives no record. With sub-directories switched off the
        // count stays 0, even though Box1 and the others lie there.
        EXPECT_EQ(totals.TotalDirectories, c.subDirectories ? 5 : 0); // Box1, Sub, Box2, Deep, Empty
        ASSERT_EQ(prompts.records.size(), 1u);
        EXPECT_EQ(prompts.records[0].text,
                  IndexNames::SummaryText(int32_t(c.expected->size()), totals.TotalFiles));
        EXPECT_EQ(prompts.records[0].title, "Index Maker");
        // The steps of the earlier cases are still in the list, so just the last four, those of
        // this run, are compared.
        EXPECT_EQ(ui.steps.mid(ui.steps.size() - 4),
                  QStringList({"RunStarting", "ShowProgress", "RunEnded", "HideProgress"}));
    }
}

TEST_F(IndexMakerTest, ProgressLinesAndPause) {
    File("X.TIF");
    Dir("S");
    File("S/Y.TIF");
    IndexRun run = Options(dir.filePath("out.idx"));
    EXPECT_EQ(Run(run), 2);

    const QString rootShown = IndexNames::ShortDirectory(root + "/");
    for (const char* t : {"File found: X.TIF", "FAT entry found: S", "Directory found: S", "Scanning: S",
                          "File found: Y.TIF"})
        EXPECT_TRUE(ui.file.contains(t)) << t;
    for (const char* t : {"Scanning for image files.", "Scanning for subdirectories.",
                          "Scanning for directories.", "Scanning subdirectories."})
        EXPECT_TRUE(ui.doing.contains(t)) << t;
    EXPECT_TRUE(ui.took.contains("Current directory: " + rootShown));
    EXPECT_TRUE(ui.took.contains("Current directory: " + IndexNames::ShortDirectory(root + "/S/")));
    EXPECT_TRUE(ui.took.contains("        Scanning for subdirectories..."));
    // The first number starts over in each directory while the total runs on: one file in the
    // root, then one in S, which makes two. The directory line between them is shown while the
    // count still stands at 0.
    EXPECT_EQ(ui.est, QStringList({"Files found: 1  (Total Files: 1)", "Total Directories: 0",
                                   "Files found: 1  (Total Files: 2)"}));
    EXPECT_EQ(ui.bars, (std::vector<std::pair<double, double>>{{1, 0}}));
    // S has no sub-directories of its own, yet the pause is made there too: 2 x 5 seconds. The
    // clock merely adds up the waits.
    EXPECT_DOUBLE_EQ(clock.Waited, 10); // five seconds before the sub-directories of each directory
}

TEST_F(IndexMakerTest, PauseLengthComesFromTheSettings) {
    File("X.TIF");
    Dir("S");
    struct Case {
        QVariant setting;
        double waited;
    } cases[] = {{QVariant(), 10}, {0, 0}, {2, 4}};
    // The case without a setting has to come first: once a value is written to the registry file
    // it stays there for the later cases. Root and S each pause once, so a setting of 2 waits 4
    // seconds and a setting of 0 does not wait.
    for (const Case& c : cases) {
        // Opens the registry file by name and is gone before the next case, so the value reaches
        // the run through the file.
        SettingsStore settings(dir.filePath("registry.reg").toStdString());
        if (c.setting.isValid())
            settings.WriteRegSetting("Settings", "Index Maker Pause", c.setting);
        // The clock keeps adding up between runs.
        clock.Waited = 0;
        Run(Options(dir.filePath("out.idx")));
        EXPECT_DOUBLE_EQ(clock.Waited, c.waited) << c.setting.toString().toStdString();
    }
}

TEST_F(IndexMakerTest, AppendWritesAfterTheLastWholeRecord) {
    const QByteArray x = File("X.TIF", 7);
    std::vector<IndexRecord> five;
    for (int i = 1; i <= 5; ++i)
        five.push_back(fixtures::Record(QByteArray("/old/P") + QByteArray::number(i) + ".TIF"));
    struct Case {
        bool append;
        QByteArray trailing;
        size_t records;
    } cases[] = {{true, {}, 6}, {true, QByteArray(1500, 'z'), 6}, {false, {}, 1}};
    // The 1500 trailing bytes are less than one record of 2060. The new record must start at 5 x
    // 2060 = 10300 and cover them, which gives six whole records and not seven. Without appending,
    // the five old records disappear and one is left.
    for (const Case& c : cases) {
        // Puts back the five old records, since the previous case has changed the file.
        fixtures::WriteIndex(IndexFile(), five, c.trailing);
        IndexRun run = Options();
        run.Append = c.append;
        Run(run);
        EXPECT_EQ(fixtures::ReadBytes(IndexFile()).size(), qsizetype(c.records * IndexRecord::Size));
        const std::vector<IndexRecord> got = Records();
        ASSERT_EQ(got.size(), c.records);
        // Leaves out the last record, which is the new one. Without appending there is one record,
        // so the loop does not run.
        for (size_t i = 0; i + 1 < c.records; ++i)
            EXPECT_EQ(got[i], five[i]);
        EXPECT_EQ(got.back(), Expected(x, 7));
    }
}

TEST_F(IndexMakerTest, SummaryReportsThisRunAndTheWindowsTotal) {
    // A run that finds nothing still ends with its summary; a total of 0 is shown there as a
    // blank.
    Run(Options(dir.filePath("out.idx"))); // nothing there yet
    File("X.TIF");
    File("Y.TIF");
    Run(Options(dir.filePath("out.idx")));
    Dir("S");
    File("S/Z.TIF");
    IndexRun run = Options(dir.filePath("out.idx"));
    // Scanning S alone keeps X and Y from being found a second time. This run reports 1 file,
    // while the total goes from 2 to 3.
    run.Directory = root + "/S";
    Run(run);
    EXPECT_EQ(prompts.Texts(), QStringList({"There where 0 files found.  (Index Total: )",
                                            "There where 2 files found.  (Index Total: 2)",
                                            "There where 1 files found.  (Index Total: 3)"}));
    // The runs append to one index: no record, then two, then one.
    EXPECT_EQ(fixtures::ReadIndex(dir.filePath("out.idx")).size(), 3u);
}

TEST_F(IndexMakerTest, CancelStopsBeforeTheNextFileOrDirectory) {
    File("A.TIF");
    File("B.TIF");
    File("C.TIF");
    Dir("S");
    File("S/D.TIF");
    struct Case {
        const char* when;
        bool subDirectories;
        int32_t written;
        QStringList texts;
    } cases[] = {
        {"after a file",
         true,
         1,
         {"Index creation was canceled.", "There where 1 files found.  (Index Total: 1)"}},
        {"after a file", false, 1, {"There where 1 files found.  (Index Total: 1)"}},
        {"in the pause", true, 3, {"There where 3 files found.  (Index Total: 3)"}},
    };
    // The cancel notice appears just when the run is stopped among the files with sub-directories
    // still to come. Without sub-directories, or when stopped in the pause after the files are
    // written, the summary stands alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        totals = {};
        prompts.Clear();
        // Starts with a new object, so the canceled flag and the lines of the previous case are
        // gone. The hook has to be set after this, because the assignment replaces it too.
        ui = RecordingUi();
        ui.onYield = [&](RecordingUi& u) {
            if (QString(c.when) == "after a file" && u.file.size() == 1)
                u.canceled = true;
        };
        // A second hook, on the event source and not on the progress display. It cancels in the
        // pause, when the three files of the top directory are already written and S has not been
        // entered.
        events.OnYield = [&](long) {
            if (QString(c.when) == "in the pause")
                ui.canceled = true;
        };
        IndexRun run = Options(dir.filePath("out.idx"));
        run.Append = false;
        run.SubDirectories = c.subDirectories;
        EXPECT_EQ(Run(run), c.written);
        EXPECT_EQ(fixtures::ReadIndex(dir.filePath("out.idx")).size(), size_t(c.written));
        EXPECT_EQ(prompts.Texts(), c.texts);
        // With two messages the first is the cancel notice, which has a different title from the
        // summary.
        EXPECT_EQ(prompts.records.front().title, prompts.records.size() == 2 ? "Vantrel" : "Index Maker");
    }
}
