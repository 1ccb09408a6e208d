#pragma once
#include "indexing/IndexNames.h"

#include <QByteArray>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <dirent.h>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

// A directory as the file system knows it. A walk never enters one twice
// along a path: a link back up the tree would lead round in a loop.
struct DirectoryId {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const DirectoryId&) const = default;
};
// True when the attributes of the path can be read and say directory (links
// followed); *id then names the directory itself.
bool IsDirectory(const std::string& path, DirectoryId* id = nullptr);

// One reading of a directory: every name not beginning with a full stop, in
// the file system's order, and the lengths of the files matching a pattern.
// Each length is a system call, most of an index maker's run; they are
// looked up by whichever thread gets there first: the one that read the
// directory, or the one writing the records, which takes the next length
// nobody has taken whenever the one it needs is not there yet.
class DirectoryRead {
public:
    struct Entry {
        qsizetype at;       // where the name starts
        unsigned char type; // as the directory gives it (DT_...)
        // Only these can name a directory; the others need no look-up.
        bool MayBeDirectory() const { return type == DT_DIR || type == DT_LNK || type == DT_UNKNOWN; }
    };

    // A directory that cannot be opened gives a reading that is not Readable().
    static std::shared_ptr<DirectoryRead> Read(const QByteArray& path, const IndexNames::Wildcard& pattern);
    ~DirectoryRead();
    DirectoryRead(const DirectoryRead&) = delete;
    DirectoryRead& operator=(const DirectoryRead&) = delete;

    const QByteArray& Path() const { return m_path; }
    bool Readable() const { return m_dir != nullptr; }
    const std::vector<Entry>& Entries() const { return m_entries; }
    const char* Name(const Entry& e) const { return m_names.constData() + e.at; }
    // The entries not given as directories whose names match the pattern.
    const std::vector<const char*>& Files() const { return m_files; }
    // The length of Files()[i] when it is a regular file (links followed);
    // nothing when it is not, or cannot be looked up.
    std::optional<int64_t> Length(size_t i);
    // Looks up every length nobody has taken yet.
    void LookUpAll();

private:
    explicit DirectoryRead(const QByteArray& path) : m_path(path) {}
    // Takes the next length and looks it up; false when none is left.
    bool LookUpNext();

    QByteArray m_path;
    void* m_dir = nullptr; // DIR*, kept open for the look-ups
    QByteArray m_names;    // each name ended by a 0 byte
    std::vector<Entry> m_entries;
    std::vector<const char*> m_files;
    std::vector<int64_t> m_lengths; // -1: not a regular file, or no length
    std::unique_ptr<std::atomic<bool>[]> m_done;
    std::atomic<size_t> m_next{0};
};

// Reads a tree a few directories ahead of an index maker's walk, on a second
// thread and in the order the walk will want them: each directory, then its
// sub-directories depth first, by the same rules (names beginning with a full
// stop passed over, links followed but never back up the tree). The walk
// takes each reading as it reaches that directory. Should the two ever part,
// as when the tree changes under them, the walk reads for itself from then on.
class WalkAhead {
public:
    // Throws std::system_error when no thread can be started.
    WalkAhead(const QByteArray& root, const IndexNames::Wildcard& pattern, bool subDirectories);
    ~WalkAhead();
    WalkAhead(const WalkAhead&) = delete;
    WalkAhead& operator=(const WalkAhead&) = delete;

    // The reading of path when it is the next one read ahead; nothing when
    // the walk ahead went elsewhere or has stopped.
    std::shared_ptr<DirectoryRead> Take(const QByteArray& path);

private:
    void Walk(const QByteArray& dir, std::vector<DirectoryId>& ancestors);
    // Waits while enough readings wait to be taken; false when stopping.
    bool Publish(std::shared_ptr<DirectoryRead> read);
    bool Stopping() const { return m_stop.load(std::memory_order_relaxed); }

    static constexpr size_t Ahead = 2;
    const IndexNames::Wildcard m_pattern;
    const bool m_subDirectories;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::shared_ptr<DirectoryRead>> m_ready;
    bool m_finished = false;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
