/*
 * Converts an index record between its fields and its 2060 bytes on disk, and builds and trims the
 * fixed-width path texts. Encode and Decode share one set of offsets, so a change to either must
 * be made in both. The numbers are put together byte by byte, which keeps the file little-endian
 * on any host.
 */
#include "store/IndexRecord.h"

#include <cstring>

namespace {
void Put16(uint8_t* p, int16_t v) {
    const uint16_t u = static_cast<uint16_t>(v);
    p[0] = uint8_t(u);
    p[1] = uint8_t(u >> 8);
}
void Put32(uint8_t* p, int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(u >> (8 * i));
}
int16_t Get16(const uint8_t* p) {
    return static_cast<int16_t>(uint16_t(p[0] | p[1] << 8));
}
int32_t Get32(const uint8_t* p) {
    // Each byte is widened to unsigned before its shift; as an int, a top byte of 0x80 or more
    // would be shifted into the sign bit.
    return static_cast<int32_t>(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                                uint32_t(p[3]) << 24);
}
} // namespace

void IndexRecord::Encode(uint8_t* out) const {
    Put16(out + 0, Deleted);
    Put16(out + 2, Enhanced);
    Put16(out + 4, MarkedForRescan);
    Put16(out + 6, RotationDegrees);
    Put32(out + 8, FileSize);
    std::memcpy(out + 12, ImagePath.data(), PathSize);
    std::memcpy(out + 12 + PathSize, EnhancedPath.data(), PathSize);
}

IndexRecord IndexRecord::Decode(const uint8_t* in) {
    IndexRecord r;
    r.Deleted = Get16(in + 0);
    r.Enhanced = Get16(in + 2);
    r.MarkedForRescan = Get16(in + 4);
    r.RotationDegrees = Get16(in + 6);
    r.FileSize = Get32(in + 8);
    std::memcpy(r.ImagePath.data(), in + 12, PathSize);
    std::memcpy(r.EnhancedPath.data(), in + 12 + PathSize, PathSize);
    return r;
}

IndexRecord::PathText IndexRecord::Blank() {
    PathText t;
    t.fill(' ');
    return t;
}

IndexRecord::PathText IndexRecord::Zeros() {
    PathText t;
    t.fill('\0');
    return t;
}

IndexRecord::PathText IndexRecord::MakeText(const QByteArray& text) {
    PathText t = Blank();
    // A longer text is cut at byte 1024, even inside a multi-byte character; a shorter one leaves
    // the blanks after it.
    std::memcpy(t.data(), text.constData(), std::min<size_t>(PathSize, size_t(text.size())));
    return t;
}

QByteArray IndexRecord::Trimmed(const PathText& text) {
    int begin = 0, end = PathSize;
    while (begin < end && text[begin] == ' ')
        ++begin;
    // Paths are short and the padding long: skip it eight bytes at a time.
    constexpr uint64_t spaces = 0x2020202020202020ull;
    // With 13 characters and 1011 blanks, 126 steps bring end from 1024 to 16, and the byte loop
    // below removes the last 3.
    while (end - begin >= 8) {
        uint64_t word;
        std::memcpy(&word, text.data() + end - 8, 8);
        if (word != spaces)
            break;
        end -= 8;
    }
    while (end > begin && text[end - 1] == ' ')
        --end;
    return QByteArray(text.data() + begin, end - begin);
}
