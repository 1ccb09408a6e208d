/*
 * Checks the byte layout of an index record and the rules by which a station reads and stores
 * records. The Store fixture opens an index by clearing the record state, then setting path and
 * count. LoadRecord first stores the held record if it was changed, then reads the one asked for,
 * with 0 meaning the current one. The tests therefore change CurrentRecord in memory, load again
 * and look at the file to see what was written, and where.
 */
#include "fixtures/Fixtures.h"
#include "platform/Clock.h"
#include "platform/Events.h"
#include "platform/ScriptedPrompts.h"
#include "platform/SystemError.h"
#include "store/Station.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using fixtures::Record;

TEST(IndexRecord, EncodesLittleEndianAtTheDocumentedOffsets) {
    IndexRecord r = Record("C:\\A.TIF", 270, -1, 0, -1, "C:\\A.TIF.FIX");
    // Four different bytes, so a wrong byte order shows: the low byte 04 has to come first.
    // Likewise the rotation 270 is 0x010e and is stored as 0e 01.
    r.FileSize = 0x01020304;
    uint8_t b[IndexRecord::Size];
    r.Encode(b);
    const uint8_t head[] = {0xff, 0xff, 0xff, 0xff, 0x00, 0x00, 0x0e, 0x01, 0x04, 0x03, 0x02, 0x01};
    EXPECT_EQ(0, std::memcmp(b, head, sizeof head));
    EXPECT_EQ(0, std::memcmp(b + 12, "C:\\A.TIF ", 9));
    // The first path fills bytes 12 to 1035, padded with spaces up to this last one, and the
    // second path starts at 1036.
    EXPECT_EQ(b[12 + 1023], ' ');
    EXPECT_EQ(0, std::memcmp(b + 1036, "C:\\A.TIF.FIX ", 13));
    EXPECT_EQ(IndexRecord::Decode(b), r);
}

TEST(IndexRecord, PathTextRules) {
    // cut to 1024, padded with spaces, trimmed of spaces only
    QByteArray longPath(1030, 'p');
    IndexRecord r;
    r.SetImagePath(longPath);
    EXPECT_EQ(r.ImagePathTrimmed(), longPath.left(1024));
    r.SetImagePath("  C:\\A.TIF");
    EXPECT_EQ(r.ImagePathTrimmed(), "C:\\A.TIF");
    r.EnhancedPath = IndexRecord::Zeros();
    // Zero bytes are not trimmed, so a path of zeros comes back at full length and does not count
    // as empty.
    EXPECT_EQ(r.EnhancedPathTrimmed(), QByteArray(1024, '\0'));
    r.SetEnhancedPath("");
    EXPECT_TRUE(r.EnhancedPathTrimmed().isEmpty());
}

namespace {
struct Store : ::testing::Test {
    QTemporaryDir dir;
    ScriptedPrompts prompts;
    ScriptedEvents events;
    FakeClock clock;
    // Members are built in the order they are declared, so the directory, prompts, events and
    // clock have to stay above the station that takes them.
    Station station{prompts, events, clock, dir.path(), dir.filePath("registry.reg").toStdString()};
    QString index = dir.filePath("a.idx");

    // Clearing comes first: a record still held from the previous index would otherwise be written
    // into the new one at the next load.
    void Open(const QString& path) {
        station.ClearRecordState();
        station.OpenIndexPath = path;
        station.RecordCount = Station::CountRecords(path);
    }
    // Only the size matters, the content is no real image. The file is closed when `f` goes out of
    // scope, so all bytes are on disk for the caller.
    QString Image(const QString& name, int size) {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray(size, 'x'));
        return dir.filePath(name);
    }
};
} // namespace

TEST_F(Store, CountIgnoresTrailingBytesAndWritesNeverTouchThem) {
    fixtures::WriteIndex(index, {Record("a"), Record("b")}, QByteArray("Z"));
    EXPECT_EQ(Station::CountRecords(index), 2);
    Open(index);
    station.LoadRecord(2);
    station.CurrentRecord.RotationDegrees = 90;
    station.LoadRecord(1);
    const QByteArray bytes = fixtures::ReadBytes(index);
    // Two records of 2060 bytes and the one trailing byte.
    ASSERT_EQ(bytes.size(), 4121);
    EXPECT_EQ(bytes.back(), 'Z');
    EXPECT_EQ(fixtures::ReadIndex(index)[1].RotationDegrees, 90);
}

TEST_F(Store, WriteBackRule) {
    fixtures::WriteIndex(index, {Record("a"), Record("b"), Record("c")});
    Open(index);
    const QByteArray before = fixtures::ReadBytes(index);
    // Right after opening nothing is held, so nothing is written.
    EXPECT_EQ(station.LoadRecord(0), "a");
    // Straight after opening, 0 leads to record 1.
    EXPECT_EQ(station.CurrentRecordNumber, 1);
    EXPECT_EQ(fixtures::ReadBytes(index), before);

    station.LoadRecord(2);
    station.CurrentRecord.RotationDegrees = 180;
    station.LoadRecord(3); // stores 2 before reading 3
    EXPECT_EQ(fixtures::ReadIndex(index)[1].RotationDegrees, 180);
    station.CurrentRecord.MarkedForRescan = -1;
    station.LoadRecord(0); // re-reading the same record stores it too
    EXPECT_EQ(fixtures::ReadIndex(index)[2].MarkedForRescan, -1);
    EXPECT_EQ(station.HeldRecordNumber, 3);
}

TEST_F(Store, ReadingPastTheEndYieldsAnEmptyRecordThatIsNeverWritten) {
    fixtures::WriteIndex(index, {Record("a"), Record("b")});
    Open(index);
    station.LoadRecord(2);
    station.CurrentRecord.Deleted = -1;
    // Record 5 does not exist. The changed record 2 is still stored before the read, and
    // afterwards no record is held.
    EXPECT_TRUE(station.LoadRecord(5).isEmpty());
    EXPECT_EQ(station.HeldRecordNumber, 0);
    EXPECT_EQ(fixtures::ReadIndex(index)[1].Deleted, -1);
    station.CurrentRecord.Deleted = -1;
    station.LoadRecord(1);
    // Had the change to the empty record been written at position 5, the file would have grown.
    EXPECT_EQ(fixtures::ReadBytes(index).size(), 2 * IndexRecord::Size);
}

TEST_F(Store, FileSizeRefreshRule) {
    const QString img = dir.filePath("p1.tif");
    IndexRecord r = Record(QFile::encodeName(img));
    // A size that matches none of the files made below, so it is clear whether the stored or the
    // real size was taken.
    r.FileSize = 77;
    fixtures::WriteIndex(index, {r, Record("x")});
    Open(index);
    station.LoadRecord(1);
    EXPECT_EQ(station.CurrentRecord.FileSize, 77); // missing: the stored size stays
    Image("p1.tif", 0);
    station.LoadRecord(1);
    EXPECT_EQ(station.CurrentRecord.FileSize, 77); // empty counts as missing
    Image("p1.tif", 1234);
    station.LoadRecord(1);
    EXPECT_EQ(station.CurrentRecord.FileSize, 1234);
    EXPECT_EQ(fixtures::ReadIndex(index)[0].FileSize, 77); // reaches the file at the next read
    station.LoadRecord(2);
    EXPECT_EQ(fixtures::ReadIndex(index)[0].FileSize, 1234);
}

TEST_F(Store, OpeningAnotherIndexNeverWritesTheHeldRecordIntoIt) {
    const QString b = dir.filePath("b.idx");
    std::vector<IndexRecord> recs;
    for (int i = 0; i < 6; ++i)
        recs.push_back(Record(QByteArray("r") + QByteArray::number(i)));
    fixtures::WriteIndex(index, recs);
    fixtures::WriteIndex(b, recs);
    const QByteArray bBefore = fixtures::ReadBytes(b);
    // Both files have a record 5, so a held record carried over from the first index would land on
    // an existing place in the second and change its bytes.
    Open(index);
    station.LoadRecord(5);
    station.CurrentRecord.Deleted = -1;
    Open(b);
    station.LoadRecord(5);
    EXPECT_EQ(fixtures::ReadBytes(b), bBefore);
}

TEST_F(Store, ReadOnlyIndexReadsAndRefusesOnlyRealChanges) {
    fixtures::WriteIndex(index, {Record("a"), Record("b")});
    ::chmod(index.toLocal8Bit().constData(), 0444);
    Open(index);
    station.LoadRecord(1);
    station.LoadRecord(2); // unchanged record: nothing lost, no error
    station.CurrentRecord.RotationDegrees = 90;
    // Skipped only from here on; the reads above hold for root as well.
    if (geteuid() == 0)
        GTEST_SKIP() << "root can write a read-only file";
    try {
        station.LoadRecord(1);
        FAIL() << "a change that cannot be stored must not pass silently";
    } catch (const SystemError& e) {
        EXPECT_EQ(e.number, 70);
    }
}

TEST_F(Store, MissingIndexRaisesFileNotFound) {
    // Opening and counting raise nothing for a missing file; the error comes with the first read.
    Open(dir.filePath("gone.idx"));
    try {
        station.LoadRecord(1);
        FAIL();
    } catch (const SystemError& e) {
        EXPECT_EQ(e.number, 53);
    }
}

TEST_F(Store, DrivePathsMapThroughTheSettings) {
    station.Paths.SetDrive("D:", dir.path());
    const QString img = Image("P0001.TIF", 10);
    EXPECT_EQ(station.Native("D:\\P0001.TIF"), fixtures::Native(img));
    // A drive without a setting gives an empty path, while a path without a drive letter just has
    // its backslashes turned round.
    EXPECT_EQ(station.Native("Q:\\P0001.TIF"), "");
    EXPECT_EQ(station.Native("/a\\b/c"), "/a/b/c");
}
