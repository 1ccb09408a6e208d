#include "platform/FileNames.h"
#include "platform/Fs.h"
#include "platform/ReplaceFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

TEST(Fs, ErrnoMapsToTheNumbersCommandsReportOn) {
    const struct {
        int err;
        int number;
    } table[] = {{EEXIST, 58},  {EACCES, 70}, {EROFS, 70}, {EPERM, 70}, {ENOENT, 53},
                 {ENOTDIR, 76}, {ENOSPC, 61}, {EIO, 57},   {EXDEV, 74}, {EINVAL, 75}};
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

namespace {

std::string WorkName(const std::string& target, const char* tag, long pid, const char* hex) {
    return target + "." + tag + "-" + std::to_string(pid) + "-" + hex;
}

// The id of a process that has ended (and been reaped).
pid_t DeadPid() {
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

QStringList Names(const QTemporaryDir& dir) {
    return QDir(dir.path()).entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
}

std::string Text(const std::string& path) {
    const auto bytes = fs::ReadAll(path);
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

// A name planted where the work file is to be made (here a dangling symbolic
// link pointing out of the folder) is never written through: the work file
// takes another name, and the target ends as a plain file.
TEST(ReplaceFile, NeverWritesThroughAPlantedName) {
    QTemporaryDir dir, outside;
    const std::string target = dir.filePath("a.tif").toStdString();
    const std::string victim = outside.filePath("victim").toStdString();
    fs::WriteAtomically(target, "old", 3);
    const std::string planted = WorkName(target, "turn", ::getpid(), "deadbeef");
    ASSERT_EQ(::symlink(victim.c_str(), planted.c_str()), 0);
    std::vector<std::string> suffixes{"deadbeef", "0000cafe"};
    fs::ReplaceFile::SetSuffixSource([&] {
        const std::string s = suffixes.front();
        if (suffixes.size() > 1)
            suffixes.erase(suffixes.begin());
        return s;
    });
    {
        fs::ReplaceFile file(target, "turn");
        EXPECT_EQ(file.WorkPath(), WorkName(target, "turn", ::getpid(), "0000cafe"));
        file.Write("new", 3);
        file.Commit();
    }
    fs::ReplaceFile::SetSuffixSource(nullptr);
    EXPECT_FALSE(fs::Exists(victim)) << "nothing is created through the link";
    struct stat st;
    ASSERT_EQ(::lstat(target.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(Text(target), "new");
    ASSERT_EQ(::lstat(planted.c_str(), &st), 0) << "a link is not this program's work file: left alone";
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

// A write that fails at any step leaves the target as it was and no work file.
TEST(ReplaceFile, AFailureAtAnyStepKeepsTheTargetAndLeavesNothing) {
    for (const char* step : {"write", "sync", "rename"}) {
        SCOPED_TRACE(step);
        QTemporaryDir dir;
        const std::string target = dir.filePath("settings.reg").toStdString();
        fs::WriteAtomically(target, "before", 6);
        bool fired = false;
        fs::SetFaultHook([&](const std::string& call, const std::string&) {
            if (call == step) {
                fired = true;
                fs::ThrowErrno(ENOSPC, "injected", call);
            }
        });
        try {
            fs::WriteAtomically(target, "after!", 6);
            ADD_FAILURE() << "expected the injected failure";
        } catch (const SystemError& e) {
            EXPECT_EQ(e.number, 61);
        }
        fs::SetFaultHook(nullptr);
        EXPECT_TRUE(fired);
        EXPECT_EQ(Text(target), "before");
        EXPECT_EQ(Names(dir), QStringList{"settings.reg"});
    }
}

// The next write of a target removes the work files that killed runs left
// beside it, and nothing that a running process owns or that is not such a
// work file of this target.
TEST(ReplaceFile, StaleWorkFilesOfKilledRunsGoOnTheNextWrite) {
    QTemporaryDir dir;
    const std::string target = dir.filePath("job.idx").toStdString();
    const std::string other = dir.filePath("other.idx").toStdString();
    const pid_t dead = DeadPid();
    const pid_t alive = ::getppid();
    struct Row {
        std::string name;
        bool removed;
    } rows[] = {
        {WorkName(target, "sort", dead, "0123abcd"), true},
        {WorkName(target, "tmp", dead, "ffffffff"), true},
        {WorkName(target, "turn", dead, "00000000"), true},
        {WorkName(target, "scan", dead, "a1b2c3d4"), true},
        {WorkName(target, "sort", dead, "locked00"), false}, // not hex: not a work file name
        {WorkName(target, "sort", dead, "0000beef"), false}, // held locked below
        {WorkName(target, "sort", alive, "12345678"), false},
        {WorkName(target, "former", dead, "12345678"), false}, // not a kind this sweep knows
        {WorkName(other, "sort", dead, "12345678"), false},
        {target + ".sort123456", false}, // no owner to tell: left alone
        {target + ".tmp-notes", false},
    };
    for (const Row& row : rows) {
        const int fd = ::open(row.name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        ASSERT_GE(fd, 0) << row.name;
        ::close(fd);
    }
    const int holder = ::open(rows[5].name.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    fs::WriteAtomically(target, "sorted", 6);
    ::close(holder);
    for (const Row& row : rows)
        EXPECT_EQ(fs::Exists(row.name), !row.removed) << row.name;
    EXPECT_EQ(Text(target), "sorted");
}

// Names as text and back, byte for byte, also where the bytes are not UTF-8;
// valid UTF-8 reads as the text it spells.
TEST(FileNames, NamesRoundTripThroughTextByteForByte) {
    const struct {
        QByteArray name;
        QString text; // empty: only the round trip is checked
    } table[] = {
        {"/scans/P0001.TIF", "/scans/P0001.TIF"},
        {"/scans/\xc3\xa9t\xc3\xa9/\xe2\x82\xac.tif",
         QString::fromUtf8("/scans/\xc3\xa9t\xc3\xa9/\xe2\x82\xac.tif")},
        {"/\xf0\x9f\x93\x84.tif", QString::fromUtf8("/\xf0\x9f\x93\x84.tif")},
        {"/scans/\xff\xfe.tif", {}},
        {"\xc3", {}},             // cut short
        {"\xc0\xaf.tif", {}},     // overlong
        {"\xed\xa0\x80.tif", {}}, // an encoded surrogate
        {"\xf4\x90\x80\x80", {}}, // beyond U+10FFFF
        {"\x80\xbf\xfe", {}},
    };
    for (const auto& row : table) {
        const QString text = fs::DecodeName(row.name);
        EXPECT_EQ(fs::EncodeName(text), row.name) << row.name.toHex().toStdString();
        if (!row.text.isEmpty()) {
            EXPECT_EQ(text, row.text) << row.name.toHex().toStdString();
        }
    }
}
