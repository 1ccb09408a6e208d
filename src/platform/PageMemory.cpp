#include "platform/PageMemory.h"

#include <cstdint>
#include <malloc.h>
#include <sys/mman.h>

namespace page_memory {

void KeepFreedPagesForReuse() {
    // The largest block the heap may serve instead of a mapping of its own.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    // Free memory at the top of the heap is returned only past this much ...
    mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
    // ... and the heap grows in steps large enough for a page or two.
    mallopt(M_TOP_PAD, 64 * 1024 * 1024);
    // The C library caps the threshold above at 32 MB, less than a colour A4
    // page at 300 dpi (35 MB): larger blocks come from the heap as well.
    mallopt(M_MMAP_MAX, 0);
}

void MapForWriting(void* block, size_t size) {
    constexpr size_t Large = 1 << 20;
    if (!block || size < Large)
        return;
    const uintptr_t page = 4096;
    const uintptr_t from = (uintptr_t(block) + page - 1) & ~(page - 1);
    const uintptr_t to = (uintptr_t(block) + size) & ~(page - 1);
    ::madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE); // a hint: failure is harmless
}

} // namespace page_memory
