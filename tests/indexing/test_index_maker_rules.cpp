// The index maker's name and text rules, without files or widgets.
#include "indexing/IndexNames.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace IndexNames;

// A name without a full stop, slash or backslash is put into the scanned directory with ".idx"
// added; one that has any of these is kept as typed. The root directory must not lead to a doubled
// slash, and an empty name counts as a plain one.
TEST(IndexMakerRules, IndexPathIsTypedNameOrDirectoryNameAndIdx) {
    struct Case {
        QString typed, directory, expected;
    } cases[] = {
        {"MyIndex", "/srv/Scans", "/srv/Scans/MyIndex.idx"},
        {"job7", "C:\\Scans", "C:\\Scans/job7.idx"},
        {"job7", "/", "/job7.idx"},
        {"job7.idx", "/srv/Scans", "job7.idx"}, // a full stop: as typed, relative
        {"D:\\out\\job7.idx", "/srv/Scans", "D:\\out\\job7.idx"},
        {"out\\job7", "/srv/Scans", "out\\job7"}, // a backslash: as typed, no ".idx"
        {"/srv/out/job7", "/srv/Scans", "/srv/out/job7"},
        {"", "/srv/Scans", "/srv/Scans/.idx"}, // Browse cancelled before a name
    };
    for (const Case& c : cases)
        EXPECT_EQ(IndexPathFor(c.typed, c.directory), c.expected) << c.typed.toStdString();
}

// A record takes 2060 bytes and records are counted from 1, so the result is the number of whole
// records plus one. 10301 / 2060 gives 5 with 1 byte over, hence 6, the same as for exactly 10300.
TEST(IndexMakerRules, AppendStartsAfterTheLastWholeRecord) {
    struct Case {
        int64_t length;
        int32_t first;
    } cases[] = {
        {0, 1},
        {2060, 2},
        {10300, 6},
        {10301, 6},
        {10300 + 1030, 6}, // half a record
        {10300 + 1500, 6}, // a torn record is written over, not left as record 6
    };
    for (const Case& c : cases)
        EXPECT_EQ(FirstAppendRecord(c.length), c.first) << c.length;
}

// The closing separator goes first, then the text is shown from the second separator from the end:
// "C:\Scans\Box1" has its two at "\Scans" and "\Box1", so "C:" is dropped. With fewer than two the
// whole text stays, and a lone "/" is kept.
TEST(IndexMakerRules, ShortDirectoryShowsTheLastTwoFolders) {
    struct Case {
        QString srcDir, shown;
    } cases[] = {
        {"C:\\Scans\\Box1\\", "\\Scans\\Box1"},
        {"C:\\Scans\\", "C:\\Scans"},
        {"C:\\", "C:"},
        {"/srv/scans/Box1/", "/scans/Box1"},
        {"/srv/scans/", "/srv/scans"},
        {"/scans/", "/scans"},
        {"/", "/"},
        {"/srv/scans\\Box1/", "/scans\\Box1"}, // the later of the two separators counts
        {"C:\\Scans/Box 1/Sub\\", "/Box 1/Sub"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShortDirectory(c.srcDir), c.shown) << c.srcDir.toStdString();
}

// Cuts as many letters as the file type has after its first two characters, then adds the
// companion type without its first two. "*.TIF" cuts 3, so "PAGE1.TIF" becomes "PAGE1." and then
// "PAGE1.FIX". "*.JBIG" cuts 4, which takes the full stop of "scan.tif" as well. "*ABC*" would cut
// 3 from the two letters of "AB", so there is no result.
TEST(IndexMakerRules, CompanionNameSwapsTheTypeTail) {
    struct Case {
        QByteArray name;
        QString fileType, companionType;
        std::optional<QByteArray> companion;
    } cases[] = {
        {"PAGE1.TIF", "*.TIF", "*.FIX", QByteArray("PAGE1.FIX")},
        {"page1.tif", "*.TIF", "*.FIX", QByteArray("page1.FIX")}, // exact look-up: the case of the type
        {"a.JBIG", "*.JBIG", "*.FIX", QByteArray("a.FIX")},
        {"a.TIF", "*.TIF", "*.JBIG", QByteArray("a.JBIG")},
        {"scan.tif", "*.JBIG", "*.FIX", QByteArray("scanFIX")}, // other extension lengths: no such file
        {"Ö.TIF", "*.TIF", "*.FIX", QByteArray("Ö.FIX")},
        {"AB", "*ABC*", "*.FIX", std::nullopt}, // name shorter than the cut
        {"P.TIF", "*.TIF", "", QByteArray("P.")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompanionName(c.name, c.fileType, c.companionType), c.companion) << c.name.constData();
}

// The pattern must cover the whole name. A star may stand for nothing, so ".TIF" matches, but
// "tif" lacks the full stop. "*.*" is the exception that also takes names without one, and an
// empty pattern does not match "x".
TEST(IndexMakerRules, WildcardIgnoresLetterCase) {
    struct Case {
        QString pattern, name;
        bool matches;
    } cases[] = {
        {"*.TIF", "page1.tif", true},
        {"*.TIF", "PAGE1.Tif", true},
        {"*.TIF", "page1.tiff", false},
        {"*.TIF", "tif", false},
        {"*.TIF", ".TIF", true},
        {"P?.TIF", "p1.tif", true},
        {"P?.TIF", "p12.tif", false},
        {"*.*", "README", true},
        {"*", "x.y", true},
        {"*1*.tif", "a1b1.TIF", true},
        {"*.tïf", "X.TÏF", true},
        {"*.tïf", "x.tif", false},
        {"*.TIF", QString(300, 'a') + ".Tif", true},
        {"*.TIF", QString(300, 'a') + ".tiff", false},
        {"*.TIF", "scan 1 \"a\".TIF", true},
        {"*.FIX", "x.TIF", false},
        {"", "x", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Wildcard(c.pattern).Matches(c.name), c.matches)
            << c.pattern.toStdString() << " " << c.name.toStdString();
        // The same question asked with the name's encoded bytes. Both ways in must agree, also for
        // letters outside ASCII and for names of over 300 characters.
        EXPECT_EQ(Wildcard(c.pattern).MatchesFileName(QFile::encodeName(c.name).constData()), c.matches)
            << "as file-system bytes: " << c.pattern.toStdString() << " " << c.name.toStdString();
    }
}

// A total of 0 is blank in the summary but written as "0" in the running lines. Thousands are
// grouped by commas in each of the texts.
TEST(IndexMakerRules, SummaryAndCountTexts) {
    EXPECT_EQ(SummaryText(0, 0), "There where 0 files found.  (Index Total: )");
    EXPECT_EQ(SummaryText(3, 12), "There where 3 files found.  (Index Total: 12)");
    EXPECT_EQ(SummaryText(1234567, 2345678), "There where 1,234,567 files found.  (Index Total: 2,345,678)");
    EXPECT_EQ(FilesFoundText(0, 0), "Files found: 0  (Total Files: 0)");
    EXPECT_EQ(FilesFoundText(40000, 41234), "Files found: 40,000  (Total Files: 41,234)");
    EXPECT_EQ(TotalDirectoriesText(0), "Total Directories: 0");
    EXPECT_EQ(TotalDirectoriesText(1234), "Total Directories: 1,234");
}

// Fewer than three characters are too short unless the path starts with a slash: "ab" and "C:" are
// refused, while "/", "/a" and "C:\" pass.
TEST(IndexMakerRules, TooShortForDirectory) {
    for (const char* p : {"", "C", "C:", "ab"})
        EXPECT_TRUE(TooShortForDirectory(p)) << p;
    for (const char* p : {"/", "/a", "C:\\", "abc"})
        EXPECT_FALSE(TooShortForDirectory(p)) << p;
}
