#pragma once

#include <cstddef>

// Page images are tens of megabytes, made and dropped for every page. By
// default the C library hands such blocks back to the system at once and
// asks for them again for the next page, and every fresh page of memory then
// costs a fault on first touch (and, with several workers, a process-wide
// lock). Called once at the start of a program that processes pages, this
// keeps freed blocks, however large, in the heap for reuse. Peak memory stays
// what it was; only the return of freed memory to the system is put off.
namespace page_memory {
void KeepFreedPagesForReuse();
// Maps the memory of a large block that is about to be written in full in
// one call, instead of a fault for every 4 KB on first touch (on a virtual
// machine each fault costs more than the bytes it holds). Small blocks and
// kernels without the call are left alone; nothing changes but the time.
void MapForWriting(void* block, size_t size);
} // namespace page_memory
