/*
 * Checks the index sort on two levels: the IndexSort functions by themselves, and
 * SortCommands::SortIndex with its dialog, prompts and file. For random records the expected order
 * comes from a plain shell sort that moves whole records, because equal keys land where the gaps
 * put them and a stable sort would give another answer. The command tests write an index with
 * Open, often step in through events.OnYield while the sort runs, and then compare the file, the
 * prompts and the station's state. Those handlers capture locals by reference, so OnYield is
 * cleared once the command returns.
 */
#include "indexing/SortCommands.h"
#include "jobs/BatchFixture.h"
#include "jobs/ProgressBar.h"
#include "jobs/frmStatusDialog.h"
#include "store/IndexSort.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <csignal>
#include <cstring>
#include <random>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using fixtures::Record;
using IndexSort::Key;

namespace {

// The tag tells records with equal keys apart after a sort. The random test passes the original
// position here and reads it back as Deleted.
IndexRecord Sized(const QByteArray& path, int32_t size, int16_t tag = 0) {
    IndexRecord r = Record(path, 0, tag, 0, 0, "/fix/" + path);
    r.FileSize = size;
    return r;
}

// The algorithm as the operators' documentation words it, moving whole records.
std::vector<IndexRecord> DocumentedShellSort(std::vector<IndexRecord> t, Key key) {
    const int n = int(t.size());
    auto greater = [key](const IndexRecord& x, const IndexRecord& y) {
        if (key == Key::Size)
            return x.FileSize > y.FileSize;
        // memcmp compares unsigned bytes over the whole fixed-size field, padding included: "B"
        // (0x42) comes before "a" (0x61), and the bytes of an accented letter (0xc3 0xa9) come
        // after both.
        return std::memcmp(x.ImagePath.data(), y.ImagePath.data(), IndexRecord::PathSize) > 0;
    };
    // The terms run 1, 4, 13, 40, 121. For n = 41 the loop stops at 40, since 121 exceeds n.
    int largest = 1;
    while (largest * 3 + 1 <= n)
        largest = largest * 3 + 1;
    // Every term above 1 has the form 3g + 1, so a third of it rounds to g: 40 gives 13, then 4,
    // then 1. An empty table starts at 0 and skips the loop.
    for (int h = n > 0 ? largest : 0; h >= 1; h = h == 1 ? 0 : int(std::lround(h / 3.0))) {
        for (int i = h + 1; i <= n; ++i) {
            const IndexRecord v = t[size_t(i - 1)];
            int j = i;
            // The comparison is strict, so a record never passes an equal one within its own gap
            // chain. Positions i and j count from 1, hence the - 1 in the subscripts.
            while (j - h >= 1 && greater(t[size_t(j - h - 1)], v)) {
                t[size_t(j - 1)] = t[size_t(j - h - 1)];
                j -= h;
            }
            t[size_t(j - 1)] = v;
        }
    }
    return t;
}

// Call this only once a sort has got past its check for a loaded index: before that StatusDialog
// can be null, and the result is dereferenced unchecked.
frmStatusDialog& Progress(Station& s) {
    return *qobject_cast<frmStatusDialog*>(s.StatusDialog.data());
}

} // namespace

// The values sit on both sides of a term: 39 still starts at 13 because 40 does not fit, while 40
// starts at 40. No records means no gaps at all, and one record still gets the gap 1.
TEST(IndexSortGaps, LargestTermUpToNThenThirds) {
    const struct {
        int32_t n;
        std::vector<int32_t> gaps;
    } table[] = {{0, {}},
                 {1, {1}},
                 {3, {1}},
                 {4, {4, 1}},
                 {5, {4, 1}},
                 {13, {13, 4, 1}},
                 {39, {13, 4, 1}},
                 {40, {40, 13, 4, 1}},
                 {200000, {88573, 29524, 9841, 3280, 1093, 364, 121, 40, 13, 4, 1}}};
    for (const auto& row : table)
        EXPECT_EQ(IndexSort::Gaps(row.n), row.gaps) << row.n;
}

// Sorting positions with cheap keys must give exactly the order of the
// documented algorithm, equal keys included.
TEST(IndexSortOrder, SameOrderAsTheDocumentedAlgorithm) {
    QTemporaryDir dir;
    const QString path = dir.filePath("random.idx");
    // The fixed seed makes every run use the same records, so a failure can be repeated.
    std::mt19937 rng(7);
    // The pieces include a control byte below the space and a two-byte UTF-8 letter above ASCII,
    // so a signed or locale-aware comparison would show up as a different order.
    const char* pieces[] = {"A", "a", "B", "b", " ", "\x10", "0", "\xc3\xa9"};
    // These counts start at the gaps 1, 40 and 121.
    for (const int n : {2, 41, 300}) {
        std::vector<IndexRecord> records;
        for (int k = 0; k < n; ++k) {
            // Half of the names share a long middle part, so that comparisons
            // are decided far beyond the first bytes.
            QByteArray name = "/scan/batch/";
            if (rng() % 2)
                name += QByteArray(pieces[rng() % 2]) + "/a-long-folder-name-shared-by-many/";
            for (int len = int(rng() % 6); len > 0; --len)
                name += pieces[rng() % std::size(pieces)];
            // Sizes fall in -3..3, only seven values, so 41 or 300 records are bound to hold many
            // ties. The tag k is the original position.
            IndexRecord r = Sized(name, int32_t(rng() % 7) - 3, int16_t(k));
            records.push_back(r);
        }
        for (const Key key : {Key::Name, Key::Size}) {
            // The file is written anew for each key because the previous pass left it sorted, and
            // ties would then start from another order.
            fixtures::WriteIndex(path, records, "tail");
            IndexSort::LoadedIndex loaded = IndexSort::LoadIndexForSort(fixtures::Native(path));
            ASSERT_TRUE(loaded.Complete);
            IndexSort::SaveSortedIndex(loaded, IndexSort::SortOrder(loaded, key));
            const auto sorted = fixtures::ReadIndex(path);
            const auto expected = DocumentedShellSort(records, key);
            ASSERT_EQ(sorted.size(), expected.size());
            // Tags are unique within a run, so equal tags at each position prove the same
            // permutation.
            for (size_t k = 0; k < sorted.size(); ++k)
                EXPECT_EQ(sorted[k].Deleted, expected[k].Deleted) << "n " << n << " position " << k;
            EXPECT_TRUE(fixtures::ReadBytes(path).endsWith("tail"));
        }
    }
}

using SortCommand = BatchTest;

// With sizes 300, 100, 200, 100, 50 the gap 4 swaps only a and e, and the gap 1 then moves d
// before c, giving e b d c a. With 9, 3, 7, 8, 3 the same swap carries e to the front, ahead of b,
// which has the same size but came earlier in the file.
TEST_F(SortCommand, ExamplesOrderAndKeepEveryField) {
    const struct {
        const char* name;
        Key key;
        std::vector<IndexRecord> records;
        std::vector<int> order; // original positions, in sorted order
    } table[] = {
        {"equal sizes keep their order",
         Key::Size,
         {Sized("a", 300, 1), Sized("b", 100, 2), Sized("c", 200, 3), Sized("d", 100, 4), Sized("e", 50, 5)},
         {4, 1, 3, 2, 0}},
        {"the gaps decide the order of equal keys",
         Key::Size,
         {Sized("a", 9, 1), Sized("b", 3, 2), Sized("c", 7, 3), Sized("d", 8, 4), Sized("e", 3, 5)},
         {4, 1, 2, 3, 0}},
        {"upper case first, a prefix before a longer path",
         Key::Name,
         {Sized("C:\\Scans\\a.tif", 1), Sized("C:\\Scans\\B.TIF", 2), Sized("C:\\Scans\\A.TIF.BAK", 3),
          Sized("C:\\Scans\\A.TIF", 4)},
         {3, 2, 1, 0}},
        {"negative sizes first", Key::Size, {Sized("a", 5), Sized("b", -2), Sized("c", 0)}, {1, 2, 0}},
        {"one record", Key::Name, {Sized("only", 1)}, {0}},
    };
    for (const auto& row : table) {
        std::vector<IndexRecord> records = row.records;
        // These fields are not sort keys. They are set so that the whole-record comparison below
        // shows that they travel with their record.
        records[0].RotationDegrees = 270;
        records[0].MarkedForRescan = -1;
        records[0].Enhanced = -1;
        Open(records, "\x01\x02\x03");
        prompts.Clear();
        SortCommands::SortIndex(*station, row.key);
        ASSERT_EQ(prompts.records.size(), 1u) << row.name;
        EXPECT_EQ(prompts.records[0].text, "The index file has been resorted.") << row.name;
        EXPECT_EQ(prompts.records[0].title, "Vantrel");
        EXPECT_EQ(prompts.records[0].buttons, Prompts::OkOnly);
        const auto sorted = fixtures::ReadIndex(index);
        ASSERT_EQ(sorted.size(), records.size()) << row.name;
        for (size_t k = 0; k < sorted.size(); ++k)
            EXPECT_EQ(sorted[k], records[size_t(row.order[k])]) << row.name << " position " << k;
        EXPECT_TRUE(Bytes().endsWith("\x01\x02\x03")) << row.name;
        // The three trailing bytes are not a whole record. They must follow the sorted records
        // once, neither dropped nor doubled.
        EXPECT_EQ(Bytes().size(), qsizetype(records.size()) * IndexRecord::Size + 3);
        // The record number now names another record, which is read afresh and held.
        EXPECT_EQ(station->CurrentRecordNumber, 1);
        EXPECT_EQ(station->HeldRecordNumber, 1);
        EXPECT_EQ(station->CurrentRecord, sorted[0]);
        EXPECT_FALSE(Progress(*station).isVisible());
        EXPECT_EQ(events.BusyCalls, events.UnbusyCalls);
    }
    // One record: written back byte for byte.
    const QByteArray one = Bytes();
    // The index of the last row, with its single record, is still open here.
    SortCommands::SortIndex(*station, Key::Size);
    EXPECT_EQ(Bytes(), one);
}

// Each yield takes a snapshot of the dialog. The expected lines must turn up in this order, with
// others allowed between them, and the total is checked separately.
TEST_F(SortCommand, ShowsEachPhase) {
    const struct {
        Key key;
        const char* command;
        const char* sorting;
    } table[] = {{Key::Name, "Sorting index file by file name.", "Sorting index file by filename."},
                 {Key::Size, "Sorting index file by file size.", "Sorting index file by file size."}};
    for (const auto& row : table) {
        Open({Sized("/s/E", 5), Sized("/s/D", 4), Sized("/s/C", 3), Sized("/s/B", 2), Sized("/s/A", 1)});
        QStringList seen;
        events.OnYield = [&](long) {
            frmStatusDialog& d = Progress(*station);
            // In the sorting phase the fourth field holds the current gap and the bar's value the
            // position being inserted.
            seen << QString("%1|%2|%3|%4|%5..%6 at %7")
                        .arg(d.lblDoing->text(), d.lblFile->text(), d.lblTimeTook->text(),
                             d.lblEstTime->text())
                        .arg(d.ProgressBar1->Min())
                        .arg(d.ProgressBar1->Max())
                        .arg(d.ProgressBar1->Value());
        };
        SortCommands::SortIndex(*station, row.key);
        // The handler refers to seen, which ends with this pass of the loop.
        events.OnYield = nullptr;
        const QString sorting = row.sorting;
        const QStringList expected = {
            "Loading index file for sorting.|/s/E|Record 1 of 5||0..5 at 1",
            "Loading index file for sorting.|/s/A|Record 5 of 5||0..5 at 5",
            // gap 4 moves A to the front without a yield; gap 1 then moves D up while inserting C
            sorting + "|||1|0..5 at 3",
            "Saving index file.||Record 1 of 5||0..5 at 1",
            "Saving index file.||Record 5 of 5||0..5 at 5",
        };
        qsizetype from = 0;
        for (const QString& line : expected) {
            // indexOf gives -1 for a missing line. The max below then keeps the old start, so one
            // missing line does not upset the search for the next.
            const qsizetype at = seen.indexOf(line, from);
            EXPECT_GE(at, from) << line.toStdString() << "\n" << seen.join("\n").toStdString();
            from = std::max(at, from);
        }
        // The command's own line is on show before the first record is read.
        ASSERT_FALSE(seen.isEmpty());
        // Sorting by size shows the same text at the start and in the sorting phase. The index
        // path in the second field marks the start.
        EXPECT_TRUE(seen.first().startsWith(QString(row.command) + "|" + index + "||"))
            << seen.first().toStdString();
        // The 3 are the moves at gap 1: after gap 4 the order is A D C B E, where C passes D and B
        // passes D and C.
        EXPECT_EQ(seen.size(), 1 + 5 + 3 + 5 + 1)
            << seen.join("\n").toStdString(); // start, load, moves, save, the end
    }
}

TEST_F(SortCommand, CancelWhileLoadingLeavesTheFileAsItWas) {
    Open({Sized("c", 3), Sized("b", 2), Sized("a", 1)}, "zz");
    station->CurrentRecord.RotationDegrees = 90; // an edit on screen, not yet in the file
    const QByteArray before = Bytes();
    events.OnYield = [&](long n) {
        // Yield 1 comes at the command's start, so yield 2 falls in the loading phase, before
        // anything is saved.
        if (n == 2)
            Progress(*station).CancelButton->click();
    };
    SortCommands::SortIndex(*station, Key::Name);
    events.OnYield = nullptr;
    EXPECT_EQ(prompts.Texts(), QStringList{"Sort request has been canceled."});
    EXPECT_EQ(Bytes(), before);
    // The edit is still held and is stored by the next read, as usual.
    EXPECT_EQ(station->HeldRecordNumber, 1);
    // Moving to record 2 makes the station write out held record 1 with its edit.
    station->LoadRecord(2);
    EXPECT_EQ(fixtures::ReadIndex(index)[0].RotationDegrees, 90);
}

// With the yields spaced as in the program, the dialog is up and a Cancel
// is answered before the first record is read, not some records later.
TEST_F(SortCommand, TheDialogAnswersFromTheStart) {
    std::vector<IndexRecord> records;
    for (int k = 300; k >= 1; --k)
        records.push_back(Sized(QByteArray::number(k), k));
    Open(records);
    const QByteArray before = Bytes();
    // Yields now depend on elapsed time, so only the first one has a predictable place, and the
    // handler acts on that one alone.
    station->YieldIntervalMs = 10;
    QString atFirstYield;
    events.OnYield = [&](long n) {
        frmStatusDialog& d = Progress(*station);
        if (n != 1)
            return;
        atFirstYield =
            QString("%1, %2 read").arg(d.isVisible() ? "shown" : "hidden").arg(d.ProgressBar1->Value());
        d.CancelButton->click();
    };
    SortCommands::SortIndex(*station, Key::Size);
    events.OnYield = nullptr;
    EXPECT_EQ(atFirstYield, "shown, 0 read");
    EXPECT_EQ(prompts.Texts(), QStringList{"Sort request has been canceled."});
    EXPECT_EQ(Progress(*station).lblTimeTook->text(), "Record 1 of 300") << "stopped after the first record";
    EXPECT_EQ(Bytes(), before);
}

TEST_F(SortCommand, CancelWhileSortingIsNotPolled) {
    // Sizes 3, 2, 1, 0 need moves at gap 1, which gives the sorting phase yields to click Cancel
    // in. The sort must still finish and save.
    Open({Sized("c", 3), Sized("b", 2), Sized("a", 1), Sized("d", 0)});
    events.OnYield = [&](long) {
        frmStatusDialog& d = Progress(*station);
        if (d.lblDoing->text() == "Sorting index file by file size." && d.lblFile->text().isEmpty())
            d.CancelButton->click(); // in the sorting phase, not at the command's start
    };
    SortCommands::SortIndex(*station, Key::Size);
    events.OnYield = nullptr;
    EXPECT_EQ(prompts.Texts(), QStringList{"The index file has been resorted."});
    EXPECT_EQ(IndexRecord::Trimmed(fixtures::ReadIndex(index)[0].ImagePath), "d");
    EXPECT_TRUE(Progress(*station).Canceled); // stays set until the next job
}

// The edit lowers x from 5 to 0, so x leads only if the held record takes part in the sort; the
// size in the file would put it last. The cancel test above also requires that such an edit stays
// out of the file when the sort is abandoned.
TEST_F(SortCommand, TheHeldRecordIsStoredFirst) {
    Open({Sized("x", 5), Sized("y", 1), Sized("z", 3)});
    station->CurrentRecord.FileSize = 0;
    station->CurrentRecord.RotationDegrees = 90;
    SortCommands::SortIndex(*station, Key::Size);
    const auto sorted = fixtures::ReadIndex(index);
    ASSERT_EQ(sorted.size(), 3u);
    EXPECT_EQ(IndexRecord::Trimmed(sorted[0].ImagePath), "x");
    EXPECT_EQ(sorted[0].RotationDegrees, 90);
    EXPECT_EQ(IndexRecord::Trimmed(sorted[1].ImagePath), "y");
    EXPECT_EQ(IndexRecord::Trimmed(sorted[2].ImagePath), "z");
}

// The refusal comes before any side effect: no dialog is created and the busy state is never
// entered.
TEST_F(SortCommand, WithoutAnIndexSaysSoAndDoesNothing) {
    station->ClearRecordState();
    SortCommands::SortIndex(*station, Key::Name);
    ASSERT_EQ(prompts.records.size(), 1u);
    EXPECT_EQ(prompts.records[0].text, "No index loaded. Please choose Load from the File menu to open one.");
    EXPECT_EQ(prompts.records[0].title, "Vantrel");
    EXPECT_TRUE(station->StatusDialog.isNull());
    EXPECT_EQ(events.BusyCalls, 0);
}

// Whatever goes wrong, the index is never left half-written or replaced by
// something other than the complete sorted file.
TEST_F(SortCommand, AFailureLeavesTheIndexIntact) {
    // Yields go on after the append, so this flag keeps "more" from being written twice.
    bool appended = false;
    const struct {
        const char* name; // and what the message says of the cause
        const char* reason;
        // An empty function in a row means that the step is skipped.
        std::function<void(SortCommand&)> before;
        std::function<void(SortCommand&, long)> onYield;
        std::function<void(SortCommand&)> after;
        // What the file holds afterwards, from what it held before; none: no file.
        std::function<QByteArray(const QByteArray&)> expected;
    } table[] = {
        {"disk full half-way through the new file",
         "Disk full",
         [](SortCommand& t) {
             // Writing past the limit raises SIGXFSZ, which by default ends the process. When it
             // is ignored, the write fails with an error that the sort can report.
             std::signal(SIGXFSZ, SIG_IGN);
             struct rlimit limit;
             getrlimit(RLIMIT_FSIZE, &limit);
             // The index holds 600 records and 3 bytes, so the limit falls just after record 300
             // of the new file. Only the soft limit is lowered, which lets the process raise it
             // again afterwards.
             limit.rlim_cur = QFile(t.index).size() / 2;
             setrlimit(RLIMIT_FSIZE, &limit);
         },
         {},
         [](SortCommand&) {
             // The limit applies to the whole process and would otherwise break the writes of the
             // following rows.
             struct rlimit limit;
             getrlimit(RLIMIT_FSIZE, &limit);
             limit.rlim_cur = limit.rlim_max;
             setrlimit(RLIMIT_FSIZE, &limit);
         },
         [](const QByteArray& before) { return before; }},
        {"read-only index",
         "Permission denied",
         [](SortCommand& t) { QFile(t.index).setPermissions(QFile::ReadOwner | QFile::ReadGroup); },
         {},
         [](SortCommand& t) { QFile(t.index).setPermissions(QFile::ReadOwner | QFile::WriteOwner); },
         [](const QByteArray& before) { return before; }},
        {"changed by another program meanwhile",
         "was changed by another program",
         {},
         [&appended](SortCommand& t, long) {
             if (Progress(*t.station).lblDoing->text().startsWith("Sorting") && !appended) {
                 appended = true;
                 QFile f(t.index);
                 f.open(QIODevice::Append);
                 f.write("more");
             }
         },
         {},
         [](const QByteArray& before) { return before + "more"; }},
        {"shortened while it was read",
         "became shorter",
         {},
         [](SortCommand& t, long n) {
             // By yield 2 loading has begun with 600 records expected, and the file now ends after
             // 100.
             if (n == 2)
                 QFile(t.index).resize(100 * IndexRecord::Size);
         },
         {},
         [](const QByteArray& before) { return before.left(100 * IndexRecord::Size); }},
        {"removed while it was read",
         "File not found",
         {},
         [](SortCommand& t, long n) {
             if (n == 2)
                 QFile::remove(t.index);
         },
         {},
         {}},
    };
    for (const auto& row : table) {
        std::vector<IndexRecord> records;
        for (int k = 0; k < 600; ++k)
            records.push_back(Sized(QByteArray("/s/P") + QByteArray::number(1000 - k), k));
        // Open writes a fresh index for each row, since earlier rows may have changed, cut or
        // removed the file.
        Open(records, "end");
        const QByteArray before = Bytes();
        prompts.Clear();
        if (row.before)
            row.before(*this);
        // The rows compare n with 2, so the count has to start over for each sort.
        events.Yields = 0;
        if (row.onYield)
            events.OnYield = [&](long n) { row.onYield(*this, n); };
        SortCommands::SortIndex(*station, Key::Name);
        events.OnYield = nullptr;
        if (row.after)
            row.after(*this);

        ASSERT_EQ(prompts.records.size(), 1u) << row.name;
        EXPECT_TRUE(prompts.records[0].text.startsWith(
            "The index file could not be resorted; it has been left as it was.\r\n\r\n"))
            << row.name << ": " << prompts.records[0].text.toStdString();
        EXPECT_TRUE(prompts.records[0].text.contains(row.reason)) << prompts.records[0].text.toStdString();
        EXPECT_EQ(prompts.records[0].title, "Vantrel");
        if (row.expected)
            EXPECT_EQ(Bytes(), row.expected(before)) << row.name;
        else
            EXPECT_FALSE(QFile::exists(index)) << row.name;
        // The trailing dot leaves out job.idx itself and matches work files named after it, which
        // must be gone after a failure too.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).filter("job.idx.").size(), 0) << row.name;
        // The station still holds the record it held before the sort, even where the index was
        // removed.
        EXPECT_EQ(station->HeldRecordNumber, 1) << row.name;
        EXPECT_FALSE(Progress(*station).isVisible());
        EXPECT_EQ(events.BusyCalls, events.UnbusyCalls);
    }
}

// The new index is made beside the old one under a name of its own: dangling
// links planted under the names earlier versions used are never written
// through, and the work file a killed sort left behind goes.
TEST(IndexSortFiles, PlantedLinksAreNotFollowedAndAKilledSortsFileGoes) {
    QTemporaryDir dir, outside;
    const QString path = dir.filePath("job.idx");
    std::vector<IndexRecord> records;
    for (int k = 0; k < 50; ++k)
        records.push_back(Sized("/s/P" + QByteArray::number(100 - k), k));
    fixtures::WriteIndex(path, records);
    const std::string native = fixtures::Native(path);
    // The targets do not exist, so opening a link for writing would create a file in the outside
    // directory, where the check below would find it.
    for (int n = 0; n < 1000; ++n) {
        const std::string link = native + ".sort" + std::to_string(n);
        ASSERT_EQ(::symlink(fixtures::Native(outside.filePath(QString::number(n))).c_str(), link.c_str()), 0);
    }
    // This yields the id of a process that has ended. The child leaves with _exit so that it does
    // not flush the test's buffers or run its exit handlers, and waitpid is needed because an
    // unreaped child still counts as existing.
    const pid_t gone = ::fork();
    if (gone == 0)
        ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    // The work file's name carries the id of the process that made it, which is how a leftover can
    // be told from the file of a sort still running.
    const QString stale = path + ".sort-" + QString::number(gone) + "-0badf00d";
    fixtures::WriteBytes(stale, QByteArray(3 * IndexRecord::Size, 'x'));

    IndexSort::LoadedIndex loaded = IndexSort::LoadIndexForSort(native);
    IndexSort::SaveSortedIndex(loaded, IndexSort::SortOrder(loaded, Key::Name));
    const auto sorted = fixtures::ReadIndex(path);
    ASSERT_EQ(sorted.size(), records.size());
    // The names run from P100 down to P51, and by bytes P100 comes first because "1" is below "5".
    EXPECT_EQ(sorted.front().ImagePathTrimmed(), "/s/P100");
    EXPECT_TRUE(QFileInfo(path).isFile() && !QFileInfo(path).isSymLink());
    EXPECT_TRUE(QDir(outside.path()).isEmpty()) << "nothing written through a link";
    EXPECT_FALSE(QFileInfo::exists(stale));
    // QDir::System is needed for dangling links to be listed. The count is one index plus 1000
    // links, so any other leftover would show.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::System | QDir::Files).size(), 1001)
        << "the index and the links";
}
