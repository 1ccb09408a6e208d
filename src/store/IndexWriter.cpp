/*
 * Gathers encoded records in a buffer and writes them in blocks at the offset of the next record
 * number. Open settles that number, Write fills the buffer and calls Flush once it is full, and
 * Close flushes what remains. The record number moves on only by whole records stored, so after a
 * failed flush it still matches the file.
 */
#include "store/IndexWriter.h"

#include "platform/Fs.h"
#include "platform/SystemError.h"
#include "store/RecordFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

IndexWriter::~IndexWriter() {
    if (m_fd < 0)
        return;
    try {
        Flush();
    } catch (const SystemError&) {
        // Nobody is left to tell; the file holds the records before the failure.
    }
    ::close(m_fd);
}

void IndexWriter::Open(const std::string& nativePath, bool append) {
    // Done before m_path changes, so that a failure here names the previous file; the new one is
    // then not opened.
    Close();
    m_path = nativePath;
    m_written = 0;
    m_lost = 0;
    m_pending = 0;
    m_next = 1;
    if (nativePath.empty())
        fs::ThrowErrno(ENOENT, "open", nativePath);
    const int flags = O_RDWR | O_CREAT | O_CLOEXEC | (append ? 0 : O_TRUNC);
    int fd;
    do
        fd = ::open(nativePath.c_str(), flags, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        fs::ThrowErrno(errno, "open", nativePath);
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        // Kept because close may overwrite errno.
        const int e = errno;
        ::close(fd);
        fs::ThrowErrno(e, "open", nativePath);
    }
    if (S_ISDIR(st.st_mode)) {
        ::close(fd);
        fs::ThrowErrno(EISDIR, "open", nativePath);
    }
    m_fd = fd;
    if (!m_buffer)
        m_buffer = std::make_unique<uint8_t[]>(size_t(Gathered) * IndexRecord::Size);
    if (append && S_ISREG(st.st_mode)) {
        // For 5000 bytes, m_next becomes 3 and whole 4120, so the last 880 bytes are cut.
        m_next = FirstAppendRecord(st.st_size);
        // A run killed while writing leaves a torn last record; it goes now,
        // so the file holds whole records even when this run finds nothing.
        const off_t whole = off_t(m_next - 1) * IndexRecord::Size;
        if (st.st_size > whole && ::ftruncate(fd, whole) != 0) {
            const int e = errno;
            m_fd = -1;
            ::close(fd);
            fs::ThrowErrno(e, "write", nativePath);
        }
    }
}

void IndexWriter::Write(const IndexRecord& record) {
    if (m_fd < 0)
        fs::ThrowErrno(EBADF, "write", m_path);
    // A full buffer waits until the next record comes, so the 64th record is not yet in the file
    // when its Write returns.
    if (m_pending == Gathered)
        Flush();
    record.Encode(m_buffer.get() + size_t(m_pending) * IndexRecord::Size);
    ++m_pending;
}

void IndexWriter::Flush() {
    if (m_fd < 0 || m_pending == 0)
        return;
    const uint8_t* bytes = m_buffer.get();
    const size_t size = size_t(m_pending) * IndexRecord::Size;
    const off_t offset = record_file::RecordOffset(m_next);
    int e = 0;
    const size_t done = record_file::WriteAt(m_fd, bytes, size, offset, e);
    if (done < size) {
        // If 10 records are pending and 6680 bytes were stored, whole is 3: m_next advances by 3,
        // m_lost becomes 7 and the 500 bytes of the fourth are cut off.
        const int32_t whole = int32_t(done / IndexRecord::Size);
        const off_t end = offset + off_t(whole) * IndexRecord::Size;
        // A torn record would read as a damaged last record: cut it off.
        struct stat st;
        if (done % IndexRecord::Size != 0 && ::fstat(m_fd, &st) == 0 && S_ISREG(st.st_mode) &&
            st.st_size > end)
            (void)::ftruncate(m_fd, end);
        m_next += whole;
        m_written += whole;
        m_lost = m_pending - whole;
        // Emptied on failure too, so that Close or the destructor does not try the lost records
        // again.
        m_pending = 0;
        fs::ThrowErrno(e, "write", m_path);
    }
    m_next += m_pending;
    m_written += m_pending;
    m_pending = 0;
}

void IndexWriter::Close() {
    if (m_fd < 0)
        return;
    try {
        Flush();
    } catch (const SystemError&) {
        ::close(m_fd);
        m_fd = -1;
        throw;
    }
    const int fd = m_fd;
    // Cleared before the close, so that the descriptor is not closed twice when an error is
    // thrown.
    m_fd = -1;
    if (::close(fd) != 0 && errno != EINTR)
        fs::ThrowErrno(errno, "close", m_path);
}
