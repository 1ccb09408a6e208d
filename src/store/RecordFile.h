#pragma once
#include "store/IndexRecord.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/types.h>

// The one way records are read from and written to an index file: by
// position, retried across interruptions and short transfers, so that a
// record is never half read or half written unnoticed. Every reader and
// writer of index files (the station, the display's look-ahead, the sort,
// the index writer) goes through these.
namespace record_file {

// Where record n (1-based) starts.
inline off_t RecordOffset(int32_t n) {
    return off_t(n - 1) * IndexRecord::Size;
}

// Reads up to size bytes at offset. Returns the bytes read: fewer than asked
// only at the end of the file or on an error, which is then left in error
// (0 when the file simply ended).
size_t ReadAt(int fd, uint8_t* buf, size_t size, off_t offset, int& error);
// Writes size bytes at offset. Returns the bytes written: fewer than asked only
// on an error, left in error (ENOSPC when the system wrote nothing).
size_t WriteAt(int fd, const uint8_t* buf, size_t size, off_t offset, int& error);

// As above, but a short read or write throws the file error naming path.
void ReadExactly(int fd, uint8_t* buf, size_t size, off_t offset, const std::string& path);
void WriteExactly(int fd, const uint8_t* buf, size_t size, off_t offset, const std::string& path);

// Record n of an open index; false when it is not whole in the file or cannot be read.
bool ReadRecord(int fd, int32_t n, IndexRecord& out);

} // namespace record_file
