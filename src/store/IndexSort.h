#pragma once
#include "store/IndexRecord.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Sorting a whole index file by image path or by file size, without widgets.
// The order is that of a Shell sort with the gaps 1, 4, 13, 40, ... that moves
// a record only past strictly greater keys: records with equal keys end up in
// the order that this exact gap sequence gives them, so callers and stored
// files can rely on it. Record positions are sorted instead of the 2060-byte
// records themselves; the resulting order is the same.
namespace IndexSort {

enum class Key { Name, Size };

// Gaps for n records, largest first: the largest term of 1, 4, 13, 40, ...
// not above n, then each previous one divided by 3 and rounded, down to 1.
// None for n = 0.
std::vector<int32_t> Gaps(int32_t n);

// Told about each step, so that a caller can show progress and yield.
class Progress {
public:
    virtual ~Progress() = default;
    virtual void LoadStarted(int32_t /*n*/) {}
    // After record k (from 1) has been read; false stops the load.
    virtual bool RecordLoaded(int32_t /*k*/, const uint8_t* /*record*/) { return true; }
    virtual void SortStarted(int32_t /*n*/) {}
    // After a move that leaves j - h at 1 or above; i is the position being inserted.
    virtual void Moved(int32_t /*i*/) {}
    // After each insertion made with gap h.
    virtual void Inserted(int32_t /*h*/) {}
    virtual void SaveStarted(int32_t /*n*/) {}
    virtual void RecordSaved(int32_t /*k*/) {}
};

// Whole records of a large index take page faults by the hundred thousand;
// their buffer is mapped so that it can ask for huge pages.
struct Unmap {
    size_t size = 0;
    void operator()(uint8_t* p) const;
};

// The index file as read: whole records, then the trailing bytes that do not
// fill a record, which are written back unchanged.
struct LoadedIndex {
    std::string path;
    std::unique_ptr<uint8_t, Unmap> bytes;
    int64_t length = 0;    // bytes held: Count records plus the trailing bytes
    int32_t Count = 0;     // whole records
    bool Complete = false; // false when the load was stopped early
    // Identity of the file when it was read, to notice another writer before replacing it.
    uint64_t device = 0, inode = 0;
    int64_t mtimeNs = 0;

    const uint8_t* Record(int32_t k) const { return bytes.get() + int64_t(k - 1) * IndexRecord::Size; }
    // Puts a record in place of record k (1..Count); other numbers are ignored.
    void Replace(int32_t k, const IndexRecord& record);
};

// Reads every whole record of the file (and its trailing bytes); stops early
// when progress->RecordLoaded answers false. Throws SystemError when the file
// cannot be read or shrinks while it is read.
LoadedIndex LoadIndexForSort(const std::string& path, Progress* progress = nullptr);

// order[k] is the 0-based record that goes to position k + 1.
std::vector<uint32_t> SortOrder(const LoadedIndex& index, Key key, Progress* progress = nullptr);

// Writes the records in the given order, then the trailing bytes, to a new
// file beside the index, and renames it over the index once it is complete
// and on disk. On any failure the new file is removed, the index is left as
// it was and SystemError is thrown. A read-only index, or one that another
// program changed since it was loaded, is not replaced.
void SaveSortedIndex(const LoadedIndex& index, const std::vector<uint32_t>& order,
                     Progress* progress = nullptr);

} // namespace IndexSort
