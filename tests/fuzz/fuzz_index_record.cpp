// Any 2060 bytes decode to a record that encodes back to the same bytes, and
// the path rules never read outside the record.
#include "store/IndexRecord.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    uint8_t raw[IndexRecord::Size] = {};
    std::memcpy(raw, data, size < sizeof raw ? size : sizeof raw);
    const IndexRecord r = IndexRecord::Decode(raw);
    uint8_t back[IndexRecord::Size];
    r.Encode(back);
    if (std::memcmp(raw, back, sizeof raw) != 0)
        std::abort();
    const QByteArray image = r.ImagePathTrimmed();
    const QByteArray enhanced = r.EnhancedPathTrimmed();
    if (image.size() > IndexRecord::PathSize || enhanced.size() > IndexRecord::PathSize)
        std::abort();
    if (!image.isEmpty() && (image.front() == ' ' || image.back() == ' '))
        std::abort();
    IndexRecord copy = r;
    copy.SetImagePath(image);
    if (copy.ImagePathTrimmed() != image)
        std::abort();
    return 0;
}
