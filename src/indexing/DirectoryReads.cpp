/*
 * Reads directories and the lengths of their files so that two threads can share the slow part.
 * DirectoryRead::Read lists the names in one pass; both threads then draw file numbers from
 * m_next, and each length is handed over through its m_done flag. WalkAhead runs Walk on its own
 * thread and queues a reading in m_ready before looking up its lengths, while Take hands the
 * readings out in the same order. m_mutex guards the queue and m_finished, and m_changed wakes
 * whichever side is waiting.
 */
#include "indexing/DirectoryReads.h"

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

bool IsDirectory(const std::string& path, DirectoryId* id) {
    struct stat st;
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    if (id)
        *id = {st.st_dev, st.st_ino};
    return true;
}

std::shared_ptr<DirectoryRead> DirectoryRead::Read(const QByteArray& path,
                                                   const IndexNames::Wildcard& pattern) {
    std::shared_ptr<DirectoryRead> read(new DirectoryRead(path));
    DIR* dir = ::opendir(path.constData());
    if (!dir)
        return read;
    read->m_dir = dir;
    std::vector<qsizetype> files;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        // An offset, not a pointer, since a later append may move the buffer: after "a.tif" and
        // its 0 byte the next name starts at 6.
        const qsizetype at = read->m_names.size();
        read->m_names.append(entry->d_name, qsizetype(std::strlen(entry->d_name)) + 1);
        read->m_entries.push_back({at, entry->d_type});
        // Links and entries of unknown type stay in; LookUpNext drops those that turn out not to
        // be regular files.
        if (entry->d_type != DT_DIR && pattern.MatchesFileName(entry->d_name))
            files.push_back(at);
    }
    // The names are all in place now: pointers into them stay valid.
    read->m_files.reserve(files.size());
    for (const qsizetype at : files)
        read->m_files.push_back(read->m_names.constData() + at);
    read->m_lengths.assign(files.size(), -1);
    read->m_done.reset(new std::atomic<bool>[files.size()]);
    for (size_t i = 0; i < files.size(); ++i)
        read->m_done[i].store(false, std::memory_order_relaxed);
    return read;
}

DirectoryRead::~DirectoryRead() {
    if (m_dir)
        ::closedir(static_cast<DIR*>(m_dir));
}

bool DirectoryRead::LookUpNext() {
    // The atomic add gives each number to one thread only, so no two threads write the same
    // m_lengths element. Past the end it merely keeps counting.
    const size_t i = m_next.fetch_add(1, std::memory_order_relaxed);
    if (i >= m_files.size())
        return false;
    struct stat st;
    if (::fstatat(::dirfd(static_cast<DIR*>(m_dir)), m_files[i], &st, 0) == 0 && S_ISREG(st.st_mode))
        m_lengths[i] = st.st_size;
    // Stored after the length with release order: a thread that sees true through the acquire load
    // in Length also sees the length.
    m_done[i].store(true, std::memory_order_release);
    return true;
}

void DirectoryRead::LookUpAll() {
    while (LookUpNext()) {
    }
}

std::optional<int64_t> DirectoryRead::Length(size_t i) {
    while (!m_done[i].load(std::memory_order_acquire)) {
        // The other thread holds this one: meanwhile look up one further on.
        if (!LookUpNext())
            std::this_thread::yield();
    }
    if (m_lengths[i] < 0)
        return std::nullopt;
    return m_lengths[i];
}

WalkAhead::WalkAhead(const QByteArray& root, const IndexNames::Wildcard& pattern, bool subDirectories)
    : m_pattern(pattern), m_subDirectories(subDirectories) {
    // The root is captured by value, as the thread may outlive the caller's argument.
    m_thread = std::thread([this, root] {
        std::vector<DirectoryId> ancestors;
        Walk(root, ancestors);
        std::lock_guard lock(m_mutex);
        m_finished = true;
        m_changed.notify_all();
    });
}

WalkAhead::~WalkAhead() {
    {
        std::lock_guard lock(m_mutex);
        // Set under the mutex, so a thread about to wait cannot miss the change.
        m_stop = true;
        m_changed.notify_all();
    }
    m_thread.join();
}

bool WalkAhead::Publish(std::shared_ptr<DirectoryRead> read) {
    std::unique_lock lock(m_mutex);
    // With two readings queued, a third, already read, waits here; this bounds the directories
    // held open.
    m_changed.wait(lock, [&] { return Stopping() || m_ready.size() < Ahead; });
    if (Stopping())
        return false;
    m_ready.push_back(std::move(read));
    m_changed.notify_all();
    return true;
}

void WalkAhead::Walk(const QByteArray& dir, std::vector<DirectoryId>& ancestors) {
    DirectoryId self;
    if (Stopping() || !IsDirectory(dir.toStdString(), &self))
        return;
    std::shared_ptr<DirectoryRead> read = DirectoryRead::Read(dir, m_pattern);
    // Published before its lengths are known, so the taker can start on them at once and share the
    // look-ups.
    if (!Publish(read))
        return;
    read->LookUpAll();
    if (!read->Readable() || !m_subDirectories)
        return;

    ancestors.push_back(self);
    std::vector<QByteArray> subDirectories;
    for (const DirectoryRead::Entry& entry : read->Entries()) {
        if (!entry.MayBeDirectory())
            continue;
        const QByteArray path = dir + read->Name(entry);
        DirectoryId id;
        if (IsDirectory(path.toStdString(), &id) &&
            std::find(ancestors.begin(), ancestors.end(), id) == ancestors.end())
            subDirectories.push_back(path + '/');
    }
    // Not held while going down: it keeps its directory open.
    read.reset();
    for (const QByteArray& path : subDirectories) {
        if (Stopping())
            break;
        Walk(path, ancestors);
    }
    ancestors.pop_back();
}

std::shared_ptr<DirectoryRead> WalkAhead::Take(const QByteArray& path) {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] { return Stopping() || m_finished || !m_ready.empty(); });
    if (Stopping() || m_ready.empty())
        return nullptr;
    std::shared_ptr<DirectoryRead> read = std::move(m_ready.front());
    m_ready.pop_front();
    // Compared byte by byte: both walks must build paths alike, as directory, name and a final
    // '/'.
    if (read->Path() != path) {
        // Parted from the walk: what lies ahead is of no use to it now.
        m_stop = true;
        m_ready.clear();
        read.reset();
    }
    m_changed.notify_all();
    return read;
}
