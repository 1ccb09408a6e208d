// Directories read ahead of the index maker's walk on a second thread, and
// lengths looked up by whichever thread gets there first.
#include "IndexMakerFixture.h"
#include "indexing/DirectoryReads.h"

#include <QSet>
#include <map>
#include <sys/stat.h>
#include <thread>

namespace {
// Turns a path into the form the reading classes take in these tests: encoded bytes closed by a
// slash. The closing slash lets a test name a sub-directory by plain joining, as in top + "A/".
QByteArray Slash(const QString& path) {
    return QFile::encodeName(path) + "/";
}
} // namespace

TEST_F(IndexMakerTest, DirectoryReadGivesMatchingFilesAndTheirLengths) {
    File("a.TIF", 3);
    File("B.tif", 7);
    File(".hidden.TIF", 1);
    File("note.txt", 2);
    Dir("folder.TIF");
    // The target is relative, so it is found beside the link. The length expected below is that of
    // the target's contents, 3, not the 5 bytes of the target's name, which is what the link
    // itself holds.
    ASSERT_EQ(::symlink("a.TIF", QFile::encodeName(root + "/link.TIF").constData()), 0);
    ASSERT_EQ(::symlink("gone.TIF", QFile::encodeName(root + "/dangling.TIF").constData()), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(root + "/fifo.TIF").constData(), 0644), 0);

    const std::shared_ptr<DirectoryRead> read =
        DirectoryRead::Read(Slash(root), IndexNames::Wildcard("*.TIF"));
    ASSERT_TRUE(read->Readable());
    QSet<QByteArray> entries;
    for (const DirectoryRead::Entry& e : read->Entries())
        entries << read->Name(e);
    // Entries keeps names whether or not they match the pattern, and whatever their kind; just the
    // dot file is left out. A set is compared because the order is the file system's.
    EXPECT_EQ(entries, QSet<QByteArray>({"a.TIF", "B.tif", "note.txt", "folder.TIF", "link.TIF",
                                         "dangling.TIF", "fifo.TIF"}));

    // Files is narrower than Entries: note.txt fails the pattern, and folder.TIF matches it but is
    // a directory. The dangling link and the pipe stay in the list without a length.
    const std::map<QByteArray, std::optional<int64_t>> expected = {{"a.TIF", 3},
                                                                   {"B.tif", 7},
                                                                   {"link.TIF", 3},
                                                                   {"dangling.TIF", std::nullopt},
                                                                   {"fifo.TIF", std::nullopt}};
    std::map<QByteArray, std::optional<int64_t>> got;
    // Asked for out of order: the last first.
    const size_t n = read->Files().size();
    // Must stop the test on a mismatch: with no files, n - 1 below would wrap round to the largest
    // size_t.
    ASSERT_EQ(n, expected.size());
    // The last length is asked for here and again in the loop, so a repeated question must still
    // give the right answer.
    got[read->Files()[n - 1]] = read->Length(n - 1);
    for (size_t i = 0; i < n; ++i)
        got[read->Files()[i]] = read->Length(i);
    EXPECT_EQ(got, expected);

    // A directory that is not there still yields an object, so the caller asks Readable() instead
    // of testing for null.
    EXPECT_FALSE(DirectoryRead::Read(Slash(root + "/missing"), IndexNames::Wildcard("*.TIF"))->Readable());
}

TEST_F(IndexMakerTest, LengthsSharedBetweenTwoThreadsAreEachTheFilesOwn) {
    constexpr int Files = 1500;
    // Lengths run from 0 to 96 and start over, so files with neighbouring numbers differ in length
    // and a result stored under the wrong index shows up.
    for (int i = 0; i < Files; ++i)
        File("P" + QByteArray::number(i) + ".TIF", i % 97);
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        // A new reading for each round, so both threads start again with no length known.
        const std::shared_ptr<DirectoryRead> read =
            DirectoryRead::Read(Slash(root), IndexNames::Wildcard("*.TIF"));
        ASSERT_EQ(read->Files().size(), size_t(Files));
        // The lambda holds its own copy of the shared pointer, which keeps the reading alive for
        // the helper. From here LookUpAll and the Length calls below compete for the same files.
        std::thread helper([read] { read->LookUpAll(); });
        for (size_t i = 0; i < read->Files().size(); ++i) {
            // Gets the number back from the name: "P123.TIF" loses its first letter and its last
            // four, leaving 123, and 123 % 97 gives the expected length 26.
            const int number = QByteArray(read->Files()[i]).mid(1).chopped(4).toInt();
            ASSERT_EQ(read->Length(i), std::optional<int64_t>(number % 97)) << read->Files()[i];
        }
        helper.join();
    }
}

TEST_F(IndexMakerTest, WalkAheadReadsInTheWalksOrderAndStopsWhenTheyPart) {
    File("r.TIF", 1);
    Dir("A/B/C");
    File("A/a.TIF", 2);
    File("A/B/C/c.TIF", 4);
    ASSERT_EQ(::symlink("..", QFile::encodeName(root + "/A/B/C/up").constData()), 0);
    const QByteArray top = Slash(root);
    const IndexNames::Wildcard tif("*.TIF");
    {
        WalkAhead ahead(top, tif, true);
        // Each directory here has a single real sub-directory, so this order is certain whatever
        // order the file system lists entries in.
        for (const QByteArray& d : {top, top + "A/", top + "A/B/", top + "A/B/C/"}) {
            const std::shared_ptr<DirectoryRead> read = ahead.Take(d);
            ASSERT_TRUE(read) << d.constData();
            EXPECT_EQ(read->Path(), d);
        }
        // The link back up is not followed: nothing lies ahead.
        EXPECT_FALSE(ahead.Take(top + "A/B/C/up/"));
    }
    {
        WalkAhead ahead(top, tif, false);
        // With the last argument false the top directory is still read, but nothing below it.
        ASSERT_TRUE(ahead.Take(top));
        EXPECT_FALSE(ahead.Take(top + "A/"));
    }
    {
        // A walk that goes elsewhere gets nothing more from it.
        WalkAhead ahead(top, tif, true);
        ASSERT_TRUE(ahead.Take(top));
        // A/ was next in order, so asking for A/B/ parts from the walk. The following request for
        // A/ fails as well: one mismatch ends the reading ahead for good.
        EXPECT_FALSE(ahead.Take(top + "A/B/"));
        EXPECT_FALSE(ahead.Take(top + "A/"));
    }
    {
        // Dropped with readings never taken.
        WalkAhead ahead(top, tif, true);
    }
}

TEST_F(IndexMakerTest, DirectoryRemovedDuringTheRunIsPassedAndTheRestIndexed) {
    const QByteArray a = File("A.TIF", 1);
    std::vector<IndexRecord> expected = {Expected(a, 1)};
    for (const char* d : {"S1", "S2", "S3", "S4"}) {
        Dir(d);
        const QByteArray f = File(QByteArray(d) + "/F.TIF", 2);
        if (QByteArray(d) != "S2")
            expected.push_back(Expected(f, 2));
    }
    // Removes S2 as soon as the first file line has been shown, while the run is still going on.
    // The test for existence keeps later yields from trying again.
    ui.onYield = [&](RecordingUi& u) {
        if (u.file.size() == 1 && QDir(root + "/S2").exists())
            QDir(root + "/S2").removeRecursively();
    };
    IndexRun run = Options(dir.filePath("out.idx"));
    run.Append = false;
    // A.TIF and the files of S1, S3 and S4.
    EXPECT_EQ(Run(run), 4);
    std::vector<IndexRecord> got = fixtures::ReadIndex(dir.filePath("out.idx"));
    ASSERT_EQ(got.size(), expected.size());
    // The top directory's own file must come first. The order of the sub-directories is the file
    // system's, so the remainder is sorted on both sides before comparing.
    EXPECT_EQ(got[0], expected[0]);
    auto byPath = [](const IndexRecord& x, const IndexRecord& y) { return x.ImagePath < y.ImagePath; };
    std::sort(got.begin() + 1, got.end(), byPath);
    std::sort(expected.begin() + 1, expected.end(), byPath);
    EXPECT_EQ(got, expected);
}
