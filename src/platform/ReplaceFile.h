#pragma once
#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>

namespace fs {

// A new version of a file, written beside it and put in its place by one
// rename, so the file is always either the old or the whole new version.
//
// The work file is created exclusively (never through an existing name or a
// symbolic link) as target + "." + tag + "-" + pid + "-" + 8 hex digits, and
// its owner holds a lock on it while it lives. A later write of the same
// target removes the work files that killed runs left beside it: those whose
// process is gone and that nobody holds locked.
class ReplaceFile {
public:
    // Tags of the work files this program makes; only these are ever swept.
    static constexpr const char* Tags[] = {"tmp", "turn", "scan", "sort"};

    // Removes stale work files of `target`, then creates a new one. Throws
    // SystemError when the folder refuses it.
    ReplaceFile(std::string target, const std::string& tag);
    ~ReplaceFile(); // removes the work file unless committed
    ReplaceFile(const ReplaceFile&) = delete;
    ReplaceFile& operator=(const ReplaceFile&) = delete;

    int Fd() const { return m_fd; }
    const std::string& WorkPath() const { return m_work; }
    // A read-write stdio stream on the work file, for writers that take one;
    // flushed and closed by Commit or the destructor.
    FILE* Stream();
    void Write(const void* data, size_t size);
    // Syncs the data, renames the work file over the target and syncs the
    // folder. Throws SystemError when the data or the rename fail; the
    // target is then as it was.
    void Commit();

    // Removes the stale work files beside `target`; returns how many.
    static int RemoveStale(const std::string& target);

    // Test seam: when set, gives the 8 hex digits of each work file name
    // instead of chance, so a test can plant something at that very name.
    static void SetSuffixSource(std::function<std::string()> source);

private:
    void Release();
    std::string m_target, m_work;
    int m_fd = -1;
    FILE* m_stream = nullptr;
    bool m_committed = false;
};

} // namespace fs
