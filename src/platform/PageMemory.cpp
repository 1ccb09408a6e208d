#include "platform/PageMemory.h"

#include <malloc.h>

namespace page_memory {

void KeepFreedPagesForReuse() {
    // The largest block the heap may serve instead of a mapping of its own.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    // Free memory at the top of the heap is returned only past this much ...
    mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
    // ... and the heap grows in steps large enough for a page or two.
    mallopt(M_TOP_PAD, 64 * 1024 * 1024);
}

} // namespace page_memory
