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
    // The C library caps the threshold above at 32 MB, less than a colour A4
    // page at 300 dpi (35 MB): larger blocks come from the heap as well.
    mallopt(M_MMAP_MAX, 0);
}

} // namespace page_memory
