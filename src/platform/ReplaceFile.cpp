/*
 * Writes a file's next version under a temporary name and swaps it in by rename. The constructor
 * sweeps leftovers of dead processes, creates and locks the work file and copies the target's
 * mode; data then arrives through Write or Stream, and Commit makes it final. Without a successful
 * rename in Commit, the destructor deletes the work file. The descriptor m_fd carries the lock
 * throughout, and the stream works on a duplicate of it.
 */
#include "platform/ReplaceFile.h"

#include "platform/Fs.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs {

namespace {

// "tag-pid-xxxxxxxx" with a known tag; the pid is its owner's.
bool ParseWorkSuffix(const std::string& s, pid_t* pid) {
    for (const char* tag : ReplaceFile::Tags) {
        const std::string head = std::string(tag) + "-";
        if (s.compare(0, head.size(), head) != 0)
            continue;
        const size_t dash = s.find('-', head.size());
        // Accepts tmp-1234-0a1b2c3d: the head is 4 long, the second dash is at 8 and the length is
        // 8 + 1 + 8 = 17. At most 9 digits are allowed, so the number fits a 32-bit pid.
        if (dash == std::string::npos || dash == head.size() || dash - head.size() > 9 ||
            s.size() != dash + 1 + 8)
            return false;
        long long value = 0;
        for (size_t i = head.size(); i < dash; ++i) {
            if (s[i] < '0' || s[i] > '9')
                return false;
            value = value * 10 + (s[i] - '0');
        }
        for (size_t i = dash + 1; i < s.size(); ++i)
            if (!std::isxdigit(static_cast<unsigned char>(s[i])))
                return false;
        // kill takes 0 to mean the caller's own process group, so it cannot stand for an owner.
        if (value <= 0)
            return false;
        *pid = pid_t(value);
        return true;
    }
    return false;
}

bool ProcessAlive(pid_t pid) {
    // Signal 0 delivers nothing and only tests for the process. An error other than ESRCH, such as
    // EPERM for another user's process, still means it exists.
    return ::kill(pid, 0) == 0 || errno != ESRCH;
}

std::function<std::string()> g_suffixSource;

std::string RandomHex() {
    if (g_suffixSource)
        return g_suffixSource();
    static thread_local std::mt19937 rng{std::random_device{}()};
    static const char digits[] = "0123456789abcdef";
    const uint32_t v = rng();
    std::string out(8, '0');
    // Takes the 32 bits four at a time from the top, giving exactly the 8 digits ParseWorkSuffix
    // expects.
    for (int i = 0; i < 8; ++i)
        out[size_t(i)] = digits[(v >> (28 - 4 * i)) & 15];
    return out;
}

} // namespace

void ReplaceFile::SetSuffixSource(std::function<std::string()> source) {
    // An empty function brings back the random digits.
    g_suffixSource = std::move(source);
}

int ReplaceFile::RemoveStale(const std::string& target) {
    const std::string folder = DirName(target);
    const std::string prefix = BaseName(target) + ".";
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return 0; // creating the work file will report what is wrong with the folder
    // The descriptor belongs to dir and is closed with it. Opening, checking and deleting relative
    // to it keeps them all in the folder that was listed.
    const int dfd = ::dirfd(dir);
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        pid_t pid = 0;
        if (name.compare(0, prefix.size(), prefix) != 0 || !ParseWorkSuffix(name.substr(prefix.size()), &pid))
            continue;
        // Files with this process's own id may belong to another ReplaceFile still in use.
        if (pid == ::getpid() || ProcessAlive(pid))
            continue;
        // Only a regular file this program could have made, and only while no
        // one holds it locked (a process of the same id on another machine).
        const int fd = ::openat(dfd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        // A symbolic link ends up here because of O_NOFOLLOW. O_NONBLOCK keeps a FIFO of such a
        // name from stalling the open.
        if (fd < 0)
            continue;
        struct stat held, now;
        // The order matters: the lock is taken first, then the name is looked up again and must
        // still lead to the same inode and device. Otherwise a file put there in the meantime
        // could be deleted in place of the one checked.
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(dfd, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_ino == held.st_ino &&
            now.st_dev == held.st_dev && ::unlinkat(dfd, name.c_str(), 0) == 0)
            ++removed;
        ::close(fd);
    }
    ::closedir(dir);
    return removed;
}

ReplaceFile::ReplaceFile(std::string target, const std::string& tag) : m_target(std::move(target)) {
    // A zero byte would cut the path short in the system calls and lead to a different file.
    if (m_target.empty() || m_target.find('\0') != std::string::npos)
        ThrowErrno(ENOENT, "create", m_target);
    RemoveStale(m_target);
    const std::string stem = m_target + "." + tag + "-" + std::to_string(::getpid()) + "-";
    for (int attempt = 0; m_fd < 0; ++attempt) {
        m_work = stem + RandomHex();
        m_fd = ::open(m_work.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        // Only a name already taken is worth another try, up to 101 in all; any other error is
        // reported at once.
        if (m_fd < 0 && (errno != EEXIST || attempt == 100))
            ThrowErrno(errno, "create", m_work);
    }
    ::flock(m_fd, LOCK_EX | LOCK_NB);
    // The new version is readable by whom the old one was, from the start.
    struct stat st;
    // fchmod is not subject to the umask, so the mode is copied exactly. Without an existing
    // regular target, the 0666 reduced by the umask stays.
    if (::stat(m_target.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        ::fchmod(m_fd, st.st_mode & 07777);
}

ReplaceFile::~ReplaceFile() {
    Release();
    if (!m_committed && !m_work.empty())
        ::unlink(m_work.c_str());
}

void ReplaceFile::Release() {
    // fclose closes just the duplicate, so m_fd needs its own close. Both members are reset, which
    // makes a second call, as from the destructor after Commit, do nothing.
    if (m_stream) {
        std::fclose(m_stream);
        m_stream = nullptr;
    }
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

FILE* ReplaceFile::Stream() {
    if (!m_stream) {
        // The duplicate shares its file position and lock with m_fd. Stream output is buffered,
        // though, so a direct Write can reach the file ahead of it unless the stream is flushed
        // first.
        const int fd = ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
        if (fd < 0)
            ThrowErrno(errno, "open", m_work);
        m_stream = ::fdopen(fd, "w+b");
        if (!m_stream) {
            // Saved because close may overwrite errno.
            const int e = errno;
            ::close(fd);
            ThrowErrno(e, "open", m_work);
        }
    }
    return m_stream;
}

void ReplaceFile::Write(const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(m_fd, p, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ThrowErrno(errno, "write", m_work);
        }
        // write may take fewer bytes than asked, so the loop goes on with the rest.
        p += n;
        size -= size_t(n);
    }
}

void ReplaceFile::Commit() {
    // fsync covers only what the kernel has, so the stream's buffer must be handed over first.
    if (m_stream && std::fflush(m_stream) != 0)
        ThrowErrno(errno, "write", m_work);
    BeforeChange("sync", m_work);
    // Synced before the rename; otherwise a power cut could leave the target's name on incomplete
    // data.
    if (::fsync(m_fd) != 0)
        ThrowErrno(errno, "sync", m_work);
    BeforeChange("rename", m_work);
    if (::rename(m_work.c_str(), m_target.c_str()) != 0)
        ThrowErrno(errno, "rename " + m_work + " to", m_target);
    // Set right after the rename, so the destructor no longer deletes by the work file's old name.
    m_committed = true;
    Release();
    // The new file is in place; a folder that cannot be synced only leaves its
    // name less sure to survive a power cut, which is no reason to report the
    // write as failed.
    const int folder = ::open(DirName(m_target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

} // namespace fs
