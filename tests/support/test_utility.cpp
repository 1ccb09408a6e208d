/*
 * Checks three support helpers: a test for files with content, a search for the last match in a
 * string, and an error report sent through a prompt recorder. Each test builds its own folder,
 * table or recorder, so the order they run in does not matter.
 */
#include "platform/ScriptedPrompts.h"
#include "support/modDebugLog.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace modDebugLog;

TEST(Utility, FileExistsOnlyForFilesWithContent) {
    QTemporaryDir dir;
    QFile empty(dir.filePath("empty.tif"));
    empty.open(QIODevice::WriteOnly);
    empty.close();
    QFile full(dir.filePath("full.tif"));
    full.open(QIODevice::WriteOnly);
    full.write("x");
    full.close();
    EXPECT_TRUE(FileExists(dir.filePath("full.tif").toStdString()));
    EXPECT_FALSE(FileExists(dir.filePath("empty.tif").toStdString()));
    EXPECT_FALSE(FileExists(dir.path().toStdString()));
    // The asterisk must not act as a wildcard, even though full.tif in the same folder would match
    // it.
    EXPECT_FALSE(FileExists(dir.filePath("*.tif").toStdString()));
    EXPECT_FALSE(FileExists(dir.filePath("missing/x.tif").toStdString()));
    EXPECT_FALSE(FileExists(""));
    // This string holds 1024 NUL characters, so it is not empty() and a length check alone would
    // let it through.
    EXPECT_FALSE(FileExists(std::string(1024, '\0')));
}

TEST(Utility, InStrLast) {
    // Positions count from 1: the last backslash of the first path is its tenth character. Without
    // a match the rows expect 0 if the text is longer than the sought string, otherwise -1, as for
    // "a" against one backslash.
    const struct {
        const char* text;
        const char* sought;
        int position;
    } table[] = {{"C:\\images\\page1.tif", "\\", 10},
                 {"page1.tif", "\\", 0},
                 {"a", "\\", -1},
                 {"", "x", -1},
                 {"ab", "abc", -1},
                 {"aaa", "aa", 2},
                 {"a/b\\c", "/", 2},
                 {"AbA", "a", 0}};
    for (const auto& row : table) {
        EXPECT_EQ(InStrLast(QString(row.text), QString(row.sought)), row.position) << row.text;
        EXPECT_EQ(InStrLast(std::string(row.text), std::string(row.sought)), row.position) << row.text;
    }
}

TEST(Utility, SystemErrorReport) {
    ScriptedPrompts prompts;
    ShowSystemError(prompts, 75, "Path/File access error", "Vantrel");
    // Stops the test here if nothing was recorded, since records[0] below would then be out of
    // range.
    ASSERT_EQ(prompts.records.size(), 1u);
    EXPECT_EQ(prompts.records[0].title, "System Error");
    EXPECT_EQ(prompts.records[0].buttons, Prompts::OkOnly);
    EXPECT_EQ(prompts.records[0].text, "---------- Error on processing ---------\r\n"
                                       "Count       : 0\r\n"
                                       "Step        : 0\r\n"
                                       "Event       : \r\n"
                                       "Err Number  : 75\r\n"
                                       "Description : Path/File access error\r\n"
                                       "Source      : Vantrel\r\n");
}
