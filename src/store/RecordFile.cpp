/*
 * Transfers blocks between a buffer and an index file by absolute position, so the descriptor's
 * own file offset is neither used nor moved. ReadAt and WriteAt loop until the block is complete
 * or cannot go on; the other functions turn their count and error code into an exception or a
 * plain false.
 */
#include "store/RecordFile.h"

#include "platform/Fs.h"

#include <cerrno>
#include <unistd.h>

namespace record_file {

size_t ReadAt(int fd, uint8_t* buf, size_t size, off_t offset, int& error) {
    error = 0;
    size_t done = 0;
    while (done < size) {
        // If 60 of 100 bytes arrive, the next round asks for 40 at offset + 60.
        const ssize_t n = ::pread(fd, buf + done, size - done, offset + off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            error = errno;
        if (n <= 0)
            break;
        done += size_t(n);
    }
    return done;
}

size_t WriteAt(int fd, const uint8_t* buf, size_t size, off_t offset, int& error) {
    error = 0;
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pwrite(fd, buf + done, size - done, offset + off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write of zero bytes sets no errno, so it gets a code of its own; looping on it
            // might never end.
            error = n < 0 ? errno : ENOSPC;
            break;
        }
        done += size_t(n);
    }
    return done;
}

void ReadExactly(int fd, uint8_t* buf, size_t size, off_t offset, const std::string& path) {
    int error = 0;
    if (ReadAt(fd, buf, size, offset, error) == size)
        return;
    if (error != 0)
        fs::ThrowErrno(error, "read", path);
    // The file ended early without a system error, so EIO stands in.
    fs::ThrowErrno(EIO, "read (short file)", path);
}

void WriteExactly(int fd, const uint8_t* buf, size_t size, off_t offset, const std::string& path) {
    int error = 0;
    if (WriteAt(fd, buf, size, offset, error) != size)
        fs::ThrowErrno(error, "write", path);
}

bool ReadRecord(int fd, int32_t n, IndexRecord& out) {
    if (n < 1)
        return false;
    uint8_t buf[IndexRecord::Size];
    int error = 0;
    // On failure out keeps its former content.
    if (ReadAt(fd, buf, sizeof buf, RecordOffset(n), error) != sizeof buf)
        return false;
    out = IndexRecord::Decode(buf);
    return true;
}

} // namespace record_file
