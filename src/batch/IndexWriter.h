#pragma once
#include "IndexRecord.h"

#include <cstdint>
#include <string>

// The index file of one run of the index maker: opened once, records written
// one by one at their own positions, closed at the end. Failures throw
// SystemError; the file then holds exactly the records written before.
class IndexWriter {
public:
    IndexWriter() = default;
    ~IndexWriter();
    IndexWriter(const IndexWriter&) = delete;
    IndexWriter& operator=(const IndexWriter&) = delete;

    // Started empty, or appended to after its last whole record. A file that
    // does not exist yet is created.
    void Open(const std::string& nativePath, bool append);
    void Write(const IndexRecord& record);
    void Close();

    bool IsOpen() const { return m_fd >= 0; }
    int32_t NextRecord() const { return m_next; }
    int32_t Written() const { return m_written; }

private:
    int m_fd = -1;
    std::string m_path;
    int32_t m_next = 1;
    int32_t m_written = 0;
};
