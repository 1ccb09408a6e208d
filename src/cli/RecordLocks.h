#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Write locks on the records a run works on, held until it ends: a second
// run on the same records (on this machine or, where the file system passes
// locks on, on another) is refused instead of writing over the first one.
// Runs on other records of the same index, such as the shards of an array
// job, do not get in each other's way.
class RecordLocks {
public:
    RecordLocks() = default;
    ~RecordLocks();
    RecordLocks(const RecordLocks&) = delete;
    RecordLocks& operator=(const RecordLocks&) = delete;

    // False when a record is locked by another run (`*busy` is then its
    // number) or the index cannot be opened (`*error` says why).
    bool Lock(const std::string& index, const std::vector<int32_t>& numbers, int32_t* busy,
              std::string* error);

private:
    int m_fd = -1;
};
