/*
 * Wraps the POSIX file calls so that failures surface as SystemError with a number from
 * ErrnoToNumber and wording from NumberText. The yes-or-no queries go through StatOf and report
 * false instead. Functions that change files call BeforeChange first, which lets the shared fault
 * hook stop them before anything is touched. Whole-file writes, including those of Copy, pass
 * through WriteAtomically and ReplaceFile.
 */
#include "platform/Fs.h"

#include "platform/PageMemory.h"
#include "platform/ReplaceFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace fs {

namespace {
FaultHook g_faultHook;
} // namespace

void BeforeChange(const char* call, const std::string& path) {
    // An empty hook is the normal state. The hook's exception passes straight to the caller, so a
    // new function that changes files must call this before its first system call.
    if (g_faultHook)
        g_faultHook(call, path);
}

void SetFaultHook(FaultHook hook) {
    g_faultHook = std::move(hook);
}

int ErrnoToNumber(int err) {
    switch (err) {
    case EEXIST:
    case ENOTEMPTY:
        return ErrorNumber::FileAlreadyExists;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
        return ErrorNumber::PermissionDenied;
    case ENOENT:
        return ErrorNumber::FileNotFound;
    case ENOTDIR:
        return ErrorNumber::PathNotFound;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return ErrorNumber::DiskFull;
    case EIO:
        return ErrorNumber::DeviceIO;
    case EXDEV:
        return ErrorNumber::RenameAcrossDevices;
    default:
        // Errors without a case of their own, such as the EISDIR that FileLength passes, end up
        // here.
        return ErrorNumber::PathFileAccess;
    }
}

std::string NumberText(int number) {
    switch (number) {
    case ErrorNumber::FileAlreadyExists:
        return "File already exists";
    case ErrorNumber::PermissionDenied:
        return "Permission denied";
    case ErrorNumber::FileNotFound:
        return "File not found";
    case ErrorNumber::PathNotFound:
        return "Path not found";
    case ErrorNumber::DiskFull:
        return "Disk full";
    case ErrorNumber::DeviceIO:
        return "Device I/O error";
    case ErrorNumber::RenameAcrossDevices:
        return "Can't rename with different drive";
    default:
        return "Path/File access error";
    }
}

void ThrowErrno(int err, const std::string& what, const std::string& path) {
    const int number = ErrnoToNumber(err);
    // Gives the operator's words first and the system's detail in brackets, for example "Device
    // I/O error (read /x: Input/output error)".
    throw SystemError(number, NumberText(number) + " (" + what + " " + path + ": " + std::strerror(err) + ")",
                      "fs");
}

static bool StatOf(const std::string& path, struct stat* st) {
    // A C string ends at the first NUL, so a path containing one would otherwise be answered for
    // its shortened form. stat follows symbolic links, so a link is judged by its target.
    if (path.empty() || path.find('\0') != std::string::npos)
        return false;
    return ::stat(path.c_str(), st) == 0;
}

bool IsRegularFile(const std::string& path) {
    struct stat st;
    return StatOf(path, &st) && S_ISREG(st.st_mode);
}

bool IsDirectory(const std::string& path) {
    struct stat st;
    return StatOf(path, &st) && S_ISDIR(st.st_mode);
}

bool Exists(const std::string& path) {
    struct stat st;
    return StatOf(path, &st);
}

bool FileLengthNoThrow(const std::string& path, int64_t* length) {
    struct stat st;
    // The length is written only on success; on false the caller's variable keeps its value.
    if (!StatOf(path, &st) || !S_ISREG(st.st_mode))
        return false;
    *length = st.st_size;
    return true;
}

int64_t FileLength(const std::string& path) {
    struct stat st;
    if (path.find('\0') != std::string::npos)
        ThrowErrno(ENOENT, "length of", path);
    if (::stat(path.c_str(), &st) != 0)
        ThrowErrno(errno, "length of", path);
    if (!S_ISREG(st.st_mode))
        ThrowErrno(EISDIR, "length of", path);
    return st.st_size;
}

std::vector<uint8_t> ReadAll(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        ThrowErrno(errno, "open", path);
    // Read straight into a buffer of the file's size (page images run to
    // tens of megabytes); a file that grows meanwhile is read to its end.
    struct stat st {};
    std::vector<uint8_t> out;
    // A size of 0 may also come from files that report none but still have content, so reading
    // starts with 64 KB then.
    const size_t size = ::fstat(fd, &st) == 0 && st.st_size > 0 ? size_t(st.st_size) : 65536;
    // Its memory is mapped in one call rather than a fault per 4 KB page.
    out.reserve(size);
    // Must come between reserve and resize: the memory has to exist, and resize is what first
    // writes to it.
    page_memory::MapForWriting(out.data(), size);
    out.resize(size);
    size_t used = 0;
    uint8_t more[4096];
    for (;;) {
        // Once the buffer is full a small read tells the end from growth.
        const bool full = used == out.size();
        ssize_t n = full ? ::read(fd, more, sizeof more) : ::read(fd, out.data() + used, out.size() - used);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // Saved because close may overwrite errno.
            int e = errno;
            ::close(fd);
            ThrowErrno(e, "read", path);
        }
        if (n == 0)
            break;
        // Appending n bytes keeps the buffer exactly full, so a growing file goes on being read in
        // steps of up to 4096 bytes until a read returns 0.
        if (full)
            out.insert(out.end(), more, more + n);
        used += size_t(n);
    }
    ::close(fd);
    // Cuts off the unused tail when the file turned out shorter than the buffer.
    out.resize(used);
    return out;
}

// "a/b" gives "a", "/a" gives "/" and a bare "a" gives ".", so the result is always usable as a
// directory.
std::string DirName(const std::string& path) {
    auto pos = path.find_last_of('/');
    if (pos == std::string::npos)
        return ".";
    if (pos == 0)
        return "/";
    return path.substr(0, pos);
}

std::string BaseName(const std::string& path) {
    auto pos = path.find_last_of('/');
    return pos == std::string::npos ? path : path.substr(pos + 1);
}

std::string UniqueSibling(const std::string& path, const std::string& tag) {
    static std::mt19937 rng{std::random_device{}()};
    for (;;) {
        // The name stays in the same directory, as in "/d/f.tmp4821" for the tag "tmp".
        std::string candidate = path + "." + tag + std::to_string(rng() % 1000000);
        if (!Exists(candidate))
            return candidate;
    }
}

void WriteAtomically(const std::string& path, const void* data, size_t size, const char* tag) {
    BeforeChange("write", path);
    ReplaceFile file(path, tag);
    file.Write(data, size);
    file.Commit();
}

void Copy(const std::string& from, const std::string& to) {
    BeforeChange("copy", to);
    // The source is read completely before the target is touched, so a failed read leaves the
    // target alone. The hook runs twice for a copy, as "copy" and then as "write".
    auto bytes = ReadAll(from);
    WriteAtomically(to, bytes.data(), bytes.size());
}

void Rename(const std::string& from, const std::string& to) {
    BeforeChange("rename", from);
    if (::rename(from.c_str(), to.c_str()) != 0)
        ThrowErrno(errno, "rename " + from + " to", to);
}

void RenameNoReplace(const std::string& from, const std::string& to) {
    BeforeChange("rename", from);
    // link() refuses an existing target, so the check and the move are one step.
    if (::link(from.c_str(), to.c_str()) != 0) {
        int e = errno;
        // These errors mean that hard links cannot be used here, so an explicit check followed by
        // a plain rename takes over. Across devices that rename fails too and reports
        // RenameAcrossDevices.
        if (e == EPERM || e == EXDEV || e == ENOSYS || e == EOPNOTSUPP) {
            if (Exists(to))
                ThrowErrno(EEXIST, "rename " + from + " to", to);
            Rename(from, to);
            return;
        }
        ThrowErrno(e, "rename " + from + " to", to);
    }
    // Until this succeeds the file has both names; a failure is thrown with the new name already
    // in place.
    if (::unlink(from.c_str()) != 0)
        ThrowErrno(errno, "remove", from);
}

void Remove(const std::string& path) {
    BeforeChange("remove", path);
    if (::unlink(path.c_str()) != 0)
        ThrowErrno(errno, "remove", path);
}

void MakeWritable(const std::string& path) {
    BeforeChange("attributes", path);
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        ThrowErrno(errno, "attributes of", path);
    // The mask drops the file type bits and keeps the permissions, adding write for the owner
    // alone: 0444 becomes 0644.
    if (::chmod(path.c_str(), (st.st_mode & 07777) | S_IWUSR) != 0)
        ThrowErrno(errno, "set attributes of", path);
}

bool IsReadOnly(const std::string& path) {
    // Any failure of access counts as read-only, including a path that does not exist.
    return ::access(path.c_str(), W_OK) != 0;
}

} // namespace fs
