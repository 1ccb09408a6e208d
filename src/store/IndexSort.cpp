#include "store/IndexSort.h"

#include "platform/Fs.h"
#include "platform/ReplaceFile.h"
#include "platform/SystemError.h"
#include "store/RecordFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace IndexSort {

namespace {

constexpr int ImagePathAt = 12; // after the four flags and the size
constexpr int FileSizeAt = 8;

struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0)
            ::close(fd);
    }
};

int64_t MtimeNs(const struct stat& st) {
    return int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

// The element sorted in place of a record: a cheap key (the size, or the
// rank of the name), and where the record is.
struct KeyItem {
    int32_t key;
    uint32_t at;
};
constexpr size_t HeadWords = 3;
struct NameItem {
    uint64_t head[HeadWords]; // key bytes after the prefix that all keys share, big-endian
    uint32_t at;
    bool blankRest; // nothing but blanks after the head: equal heads then mean equal keys
};

template <class Item, class Greater>
void ShellSort(std::vector<Item>& a, Greater greater, Progress* progress) {
    const int32_t n = int32_t(a.size());
    for (int32_t h : Gaps(n)) {
        for (int32_t i = h + 1; i <= n; ++i) {
            const Item v = a[size_t(i - 1)];
            int32_t j = i;
            while (j - h >= 1 && greater(a[size_t(j - h - 1)], v)) {
                a[size_t(j - 1)] = a[size_t(j - h - 1)];
                j -= h;
                if (progress && j - h >= 1)
                    progress->Moved(i);
            }
            a[size_t(j - 1)] = v;
            if (progress)
                progress->Inserted(h);
        }
    }
}

std::vector<uint32_t> Positions(const auto& items) {
    std::vector<uint32_t> order(items.size());
    for (size_t k = 0; k < items.size(); ++k)
        order[k] = items[k].at;
    return order;
}

std::vector<uint32_t> SortBySize(const LoadedIndex& index, Progress* progress) {
    std::vector<KeyItem> items(static_cast<size_t>(index.Count));
    for (int32_t k = 0; k < index.Count; ++k) {
        const uint8_t* p = index.Record(k + 1) + FileSizeAt;
        const uint32_t u = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
        items[size_t(k)] = {int32_t(u), uint32_t(k)};
    }
    ShellSort(
        items, [](const KeyItem& x, const KeyItem& y) { return x.key > y.key; }, progress);
    return Positions(items);
}

std::vector<uint32_t> SortByName(const LoadedIndex& index, Progress* progress) {
    const int32_t n = index.Count;
    auto key = [&](uint32_t at) { return index.Record(int32_t(at) + 1) + ImagePathAt; };
    // Keys are compared byte by byte (unsigned: ordinal). Skipping the prefix
    // that every key shares and comparing the next 24 bytes as three numbers
    // settles nearly every comparison without touching the records.
    size_t common = IndexRecord::PathSize;
    for (int32_t k = 1; k < n && common > 0; ++k) {
        const uint8_t* first = key(0);
        const uint8_t* other = key(uint32_t(k));
        common = size_t(std::mismatch(first, first + common, other).first - first);
    }
    const size_t headEnd = std::min<size_t>(common + 8 * HeadWords, IndexRecord::PathSize);
    std::vector<NameItem> items(static_cast<size_t>(n));
    for (int32_t k = 0; k < n; ++k) {
        const uint8_t* p = key(uint32_t(k));
        NameItem& item = items[size_t(k)];
        item.at = uint32_t(k);
        for (size_t w = 0; w < HeadWords; ++w) {
            uint64_t head = 0;
            for (size_t b = common + 8 * w; b < common + 8 * (w + 1); ++b)
                head = head << 8 | (b < headEnd ? p[b] : 0);
            item.head[w] = head;
        }
    }
    const size_t restLength = IndexRecord::PathSize - headEnd;
    const IndexRecord::PathText blanks = IndexRecord::Blank();
    for (NameItem& item : items)
        item.blankRest = std::memcmp(key(item.at) + headEnd, blanks.data(), restLength) == 0;
    auto greater = [&](const NameItem& x, const NameItem& y) {
        for (size_t w = 0; w < HeadWords; ++w)
            if (x.head[w] != y.head[w])
                return x.head[w] > y.head[w];
        if (x.blankRest && y.blankRest)
            return false;
        return std::memcmp(key(x.at) + headEnd, key(y.at) + headEnd, restLength) > 0;
    };
    // Names are ranked once with a fast sort (equal names share a rank), so
    // that the Shell sort, which must keep its own order for equal keys,
    // compares small numbers instead of names.
    std::vector<NameItem> ranked(items);
    std::sort(ranked.begin(), ranked.end(),
              [&](const NameItem& x, const NameItem& y) { return greater(y, x); });
    std::vector<KeyItem> byRank(static_cast<size_t>(n));
    int32_t rank = 0;
    for (size_t k = 0; k < ranked.size(); ++k) {
        if (k > 0 && greater(ranked[k], ranked[k - 1]))
            ++rank;
        byRank[ranked[k].at] = {rank, ranked[k].at};
    }
    std::vector<NameItem>().swap(ranked);
    std::vector<NameItem>().swap(items);
    ShellSort(
        byRank, [](const KeyItem& x, const KeyItem& y) { return x.key > y.key; }, progress);
    return Positions(byRank);
}

void WriteAll(int fd, const uint8_t* data, size_t size, const std::string& path) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fs::ThrowErrno(errno, "write", path);
        }
        data += n;
        size -= size_t(n);
    }
}

void WriteAllVector(int fd, std::vector<iovec>& pieces, const std::string& path) {
    iovec* next = pieces.data();
    size_t left = pieces.size();
    while (left > 0) {
        const ssize_t n = ::writev(fd, next, int(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fs::ThrowErrno(errno, "write", path);
        }
        size_t done = size_t(n);
        while (left > 0 && done >= next->iov_len) {
            done -= next->iov_len;
            ++next;
            --left;
        }
        if (left > 0) {
            next->iov_base = static_cast<uint8_t*>(next->iov_base) + done;
            next->iov_len -= done;
        }
    }
}

} // namespace

std::vector<int32_t> Gaps(int32_t n) {
    std::vector<int32_t> gaps;
    if (n < 1)
        return gaps;
    int64_t h = 1;
    while (3 * h + 1 <= n)
        h = 3 * h + 1;
    for (; h >= 1; h /= 3) // (3k + 1) / 3 rounded to the nearest is k
        gaps.push_back(int32_t(h));
    return gaps;
}

void Unmap::operator()(uint8_t* p) const {
    ::munmap(p, size);
}

void LoadedIndex::Replace(int32_t k, const IndexRecord& record) {
    if (k >= 1 && k <= Count)
        record.Encode(bytes.get() + int64_t(k - 1) * IndexRecord::Size);
}

LoadedIndex LoadIndexForSort(const std::string& path, Progress* progress) {
    LoadedIndex index;
    index.path = path;
    Fd file;
    file.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file.fd < 0)
        fs::ThrowErrno(errno, "open index", path);
    struct stat st;
    if (::fstat(file.fd, &st) != 0)
        fs::ThrowErrno(errno, "length of index", path);
    const int64_t length = st.st_size;
    const int32_t n = int32_t(std::min<int64_t>(length / IndexRecord::Size, INT32_MAX));
    index.device = uint64_t(st.st_dev);
    index.inode = uint64_t(st.st_ino);
    index.mtimeNs = MtimeNs(st);
    // Told first, so that the caller's progress shows before anything is read.
    if (progress)
        progress->LoadStarted(n);
    const size_t mapped = size_t(std::max<int64_t>(length, 1));
    void* memory = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        throw SystemError(ErrorNumber::PathFileAccess,
                          "Out of memory (" + std::to_string(length) + " bytes for the index " + path + ")",
                          "LoadIndexForSort");
    ::madvise(memory, mapped, MADV_HUGEPAGE);
    index.bytes = std::unique_ptr<uint8_t, Unmap>(static_cast<uint8_t*>(memory), {mapped});

    // Read in large blocks; report record by record. Each block's memory is
    // made ready in one pass just before it is read (instead of a fault per
    // page), never the whole buffer at once: on a large index that alone
    // would keep the progress dialog and its Cancel waiting for seconds.
    constexpr int64_t Block = int64_t(IndexRecord::Size) * 512;
    const int64_t page = std::max<int64_t>(::sysconf(_SC_PAGESIZE), 1);
    int64_t ready = 0; // page-aligned, or the end of the buffer
    int64_t have = 0;
    int32_t reported = 0;
    while (have < length) {
        const int64_t want = std::min(Block, length - have);
        if (have + want > ready) {
            const int64_t end = std::min<int64_t>((have + want + page - 1) / page * page, int64_t(mapped));
            ::madvise(index.bytes.get() + ready, size_t(end - ready), MADV_POPULATE_WRITE); // optional
            ready = end;
        }
        int error = 0;
        const int64_t got =
            int64_t(record_file::ReadAt(file.fd, index.bytes.get() + have, size_t(want), have, error));
        if (error != 0)
            fs::ThrowErrno(error, "read", path);
        if (got < want)
            throw SystemError(ErrorNumber::PathFileAccess,
                              "Path/File access error (the index file " + path +
                                  " became shorter while it was being read)",
                              "LoadIndexForSort");
        have += got;
        const int32_t whole = int32_t(std::min<int64_t>(have / IndexRecord::Size, n));
        for (; reported < whole; ++reported) {
            index.Count = reported + 1;
            if (progress && !progress->RecordLoaded(reported + 1, index.Record(reported + 1))) {
                index.length = int64_t(index.Count) * IndexRecord::Size;
                return index;
            }
        }
    }
    index.Count = n;
    index.length = length;
    index.Complete = true;
    return index;
}

std::vector<uint32_t> SortOrder(const LoadedIndex& index, Key key, Progress* progress) {
    if (progress)
        progress->SortStarted(index.Count);
    return key == Key::Name ? SortByName(index, progress) : SortBySize(index, progress);
}

void SaveSortedIndex(const LoadedIndex& index, const std::vector<uint32_t>& order, Progress* progress) {
    const std::string& path = index.path;
    if (!index.Complete || order.size() != size_t(index.Count))
        throw SystemError(ErrorNumber::PathFileAccess, "Path/File access error (incomplete sort table)",
                          "SaveSortedIndex");
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        fs::ThrowErrno(errno, "attributes of", path);
    // A file without write permission keeps its contents, as it would if it
    // were opened for writing; a rename alone would not ask.
    if ((st.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0)
        fs::ThrowErrno(EACCES, "write", path);

    fs::ReplaceFile file(path, "sort");
    const std::string& temp = file.WorkPath();
    if (progress)
        progress->SaveStarted(index.Count);
    // The records go straight from where they were read to the file,
    // a few hundred per call, without being copied into order first.
    constexpr size_t PerCall = 512;
    std::vector<iovec> pieces;
    pieces.reserve(PerCall);
    constexpr int64_t FlushEvery = int64_t(8) << 20;
    int64_t flushed = 0;
    for (int32_t k = 1; k <= index.Count; ++k) {
        pieces.push_back({const_cast<uint8_t*>(index.Record(int32_t(order[size_t(k - 1)]) + 1)),
                          size_t(IndexRecord::Size)});
        if (pieces.size() == PerCall || k == index.Count) {
            WriteAllVector(file.Fd(), pieces, temp);
            pieces.clear();
            // Start putting the written part on disk now, so that the
            // closing sync has little left to wait for.
            const int64_t written = int64_t(k) * IndexRecord::Size;
            if (written - flushed >= FlushEvery || k == index.Count) {
                ::sync_file_range(file.Fd(), flushed, written - flushed, SYNC_FILE_RANGE_WRITE);
                flushed = written;
            }
        }
        if (progress)
            progress->RecordSaved(k);
    }
    const int64_t records = int64_t(index.Count) * IndexRecord::Size;
    WriteAll(file.Fd(), index.bytes.get() + records, size_t(index.length - records), temp);
    // On disk before the check, so that the check is close to the rename.
    if (::fsync(file.Fd()) != 0)
        fs::ThrowErrno(errno, "sync", temp);

    struct stat now;
    if (::stat(path.c_str(), &now) != 0)
        fs::ThrowErrno(errno, "attributes of", path);
    if (uint64_t(now.st_dev) != index.device || uint64_t(now.st_ino) != index.inode ||
        now.st_size != index.length || MtimeNs(now) != index.mtimeNs)
        throw SystemError(ErrorNumber::PathFileAccess,
                          "Path/File access error (the index file " + path +
                              " was changed by another program while it was being sorted)",
                          "SaveSortedIndex");
    file.Commit();
}

} // namespace IndexSort
