#include "platform/Fs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

TEST(Fs, ErrnoMapsToTheNumbersCommandsReportOn) {
    const struct {
        int err;
        int number;
    } table[] = {{EEXIST, 58}, {EACCES, 70}, {EROFS, 70}, {EPERM, 70}, {ENOENT, 53}, {ENOTDIR, 76},
                 {ENOSPC, 61}, {EIO, 57},    {EXDEV, 74}, {EINVAL, 75}};
    for (const auto& row : table)
        EXPECT_EQ(fs::ErrnoToNumber(row.err), row.number) << row.err;
}

TEST(Fs, RenameNoReplaceRefusesAnExistingTargetAndKeepsBoth) {
    QTemporaryDir dir;
    const std::string a = dir.filePath("a").toStdString(), b = dir.filePath("b").toStdString();
    fs::WriteAtomically(a, "AAA", 3);
    fs::WriteAtomically(b, "BB", 2);
    try {
        fs::RenameNoReplace(a, b);
        FAIL() << "expected error 58";
    } catch (const SystemError& e) {
        EXPECT_EQ(e.number, 58);
    }
    EXPECT_EQ(fs::FileLength(a), 3);
    EXPECT_EQ(fs::FileLength(b), 2);
    fs::Remove(b);
    fs::RenameNoReplace(a, b);
    EXPECT_FALSE(fs::Exists(a));
    EXPECT_EQ(fs::FileLength(b), 3);
}

TEST(Fs, AtomicWriteKeepsModeAndLeavesNoWorkFile) {
    QTemporaryDir dir;
    const std::string p = dir.filePath("f").toStdString();
    fs::WriteAtomically(p, "one", 3);
    ::chmod(p.c_str(), 0600);
    fs::WriteAtomically(p, "three", 5);
    EXPECT_EQ(fs::FileLength(p), 5);
    struct stat st;
    ASSERT_EQ(::stat(p.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"f"});
}

TEST(Fs, MissingFilesRaiseNotFound) {
    QTemporaryDir dir;
    try {
        fs::FileLength(dir.filePath("none").toStdString());
        FAIL();
    } catch (const SystemError& e) {
        EXPECT_EQ(e.number, 53);
    }
    try {
        fs::ReadAll(dir.filePath("none/deeper").toStdString());
        FAIL();
    } catch (const SystemError& e) {
        EXPECT_EQ(e.number, 53);
    }
    EXPECT_FALSE(fs::IsRegularFile(std::string("a\0b", 3)));
}
