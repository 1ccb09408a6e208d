#pragma once
#include "store/IndexRecord.h"

#include <cstdint>
#include <memory>
#include <string>

// The index file of one run of the index maker: opened once, records written
// at their own positions, closed at the end. Records are gathered a few dozen
// at a time and written with one call (a tree of tens of thousands of pages
// would otherwise pay a system call per page); Flush puts them in the file at
// once, and the index maker flushes before anything the operator sees.
// Failures throw SystemError; the file then holds exactly the records before
// the one that failed, and NextRecord() is that one's number.
class IndexWriter {
public:
    IndexWriter() = default;
    ~IndexWriter();
    IndexWriter(const IndexWriter&) = delete;
    IndexWriter& operator=(const IndexWriter&) = delete;

    // Started empty, or appended to after its last whole record (a torn
    // record after it, left by a run that was killed, is cut off). A file
    // that does not exist yet is created.
    void Open(const std::string& nativePath, bool append);
    // Gathers the record; writes the ones gathered before it first when
    // there is no room left. On a failure those are lost (see Lost()), and
    // this record is not kept either.
    void Write(const IndexRecord& record);
    void Flush();
    // Flushes, then closes; the file is closed even when the flush fails.
    void Close();

    bool IsOpen() const { return m_fd >= 0; }
    // The number the next record written to the file gets.
    int32_t NextRecord() const { return m_next; }
    int32_t Written() const { return m_written; }
    // Records accepted by Write that the last failed flush could not store.
    int32_t Lost() const { return m_lost; }

    // The first record number an append writes for an index file of this many
    // bytes: the record after the last whole one. A torn last record is written
    // over instead of being left as a damaged record ahead of the new ones.
    static int32_t FirstAppendRecord(int64_t fileLength) {
        return int32_t(fileLength / IndexRecord::Size) + 1;
    }

    static constexpr int32_t Gathered = 64;

private:
    int m_fd = -1;
    std::string m_path;
    int32_t m_next = 1;
    int32_t m_written = 0;
    int32_t m_lost = 0;
    int32_t m_pending = 0;
    std::unique_ptr<uint8_t[]> m_buffer;
};
