#include "components/cleanup/PnmFile.h"

#include <allheaders.h>
#include <cstring>
#include <string>
#include <vector>

namespace cleanup {

namespace {
// The image library keeps each 32-bit word of a row in the machine's order
// with the first byte of the row in its high bits.
inline uint32_t FromBigEndian(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}
inline void ToBigEndian(uint32_t w, uint8_t* p) {
    p[0] = uint8_t(w >> 24);
    p[1] = uint8_t(w >> 16);
    p[2] = uint8_t(w >> 8);
    p[3] = uint8_t(w);
}

bool IsSpace(uint8_t c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The next number of the header, past blanks and comments; -1 when there is none.
long Number(const uint8_t* data, size_t size, size_t* at) {
    for (;;) {
        while (*at < size && IsSpace(data[*at]))
            ++*at;
        if (*at < size && data[*at] == '#') {
            while (*at < size && data[*at] != '\n')
                ++*at;
            continue;
        }
        break;
    }
    long n = 0;
    size_t digits = 0;
    while (*at < size && data[*at] >= '0' && data[*at] <= '9' && digits < 9) {
        n = n * 10 + (data[*at] - '0');
        ++*at;
        ++digits;
    }
    return digits == 0 ? -1 : n;
}
} // namespace

PixPtr ReadBinaryPnm(const uint8_t* data, size_t size) {
    if (size < 3 || data[0] != 'P' || (data[1] != '4' && data[1] != '5' && data[1] != '6'))
        return PixPtr();
    const char kind = char(data[1]);
    size_t at = 2;
    const long w = Number(data, size, &at), h = Number(data, size, &at);
    const long maxval = kind == '4' ? 1 : Number(data, size, &at);
    if (w <= 0 || h <= 0 || maxval != (kind == '4' ? 1 : 255) || at >= size || !IsSpace(data[at]))
        return PixPtr(); // 16-bit samples and damaged headers go to the library
    ++at;                // the single blank before the samples
    const int depth = kind == '4' ? 1 : kind == '5' ? 8 : 32;
    const size_t rowBytes = kind == '4' ? size_t(w + 7) / 8 : size_t(w) * (kind == '5' ? 1 : 3);
    if ((size - at) / rowBytes < size_t(h))
        return PixPtr(); // cut short
    PixPtr pix(pixCreateNoInit(int(w), int(h), depth));
    if (!pix)
        return PixPtr();
    const int wpl = pixGetWpl(pix.get());
    l_uint32* line = pixGetData(pix.get());
    const uint8_t* row = data + at;
    std::vector<uint8_t> padded(size_t(wpl) * 4, 0);
    for (long y = 0; y < h; ++y, row += rowBytes, line += wpl) {
        if (kind == '6') {
            for (long x = 0; x < w; ++x) {
                const uint8_t* p = row + 3 * x;
                line[x] = uint32_t(p[0]) << L_RED_SHIFT | uint32_t(p[1]) << L_GREEN_SHIFT |
                          uint32_t(p[2]) << L_BLUE_SHIFT;
            }
            continue;
        }
        std::memcpy(padded.data(), row, rowBytes); // the rest of the last word stays 0
        for (int k = 0; k < wpl; ++k)
            line[k] = FromBigEndian(padded.data() + 4 * k);
    }
    if (depth == 1)
        pixSetPadBits(pix.get(), 0); // the file's last byte of a row may carry anything there
    if (depth == 32)
        pixSetSpp(pix.get(), 3);
    return pix;
}

bool WriteBinaryPnm(FILE* out, PIX* pix, bool* handled) {
    const int d = pixGetDepth(pix), w = pixGetWidth(pix), h = pixGetHeight(pix);
    *handled = !pixGetColormap(pix) && (d == 1 || d == 8 || (d == 32 && pixGetSpp(pix) != 4));
    if (!*handled)
        return false;
    const char kind = d == 1 ? '4' : d == 8 ? '5' : '6';
    const std::string header = std::string("P") + kind + "\n" + std::to_string(w) + " " + std::to_string(h) +
                               (d == 1 ? "\n" : "\n255\n");
    if (std::fwrite(header.data(), 1, header.size(), out) != header.size())
        return false;
    const size_t rowBytes = d == 1 ? size_t(w + 7) / 8 : size_t(w) * (d == 8 ? 1 : 3);
    const int wpl = pixGetWpl(pix);
    std::vector<uint8_t> row(std::max(rowBytes, size_t(wpl) * 4));
    const l_uint32* line = pixGetData(pix);
    // Bits past the width in a bilevel row's last byte are written as 0.
    const uint8_t lastMask = uint8_t(0xff << ((8 - w % 8) % 8));
    for (int y = 0; y < h; ++y, line += wpl) {
        if (d == 32) {
            for (int x = 0; x < w; ++x) {
                uint8_t* p = row.data() + 3 * size_t(x);
                p[0] = uint8_t(line[x] >> L_RED_SHIFT);
                p[1] = uint8_t(line[x] >> L_GREEN_SHIFT);
                p[2] = uint8_t(line[x] >> L_BLUE_SHIFT);
            }
        } else {
            for (int k = 0; k < wpl; ++k)
                ToBigEndian(line[k], row.data() + 4 * k);
            if (d == 1)
                row[rowBytes - 1] &= lastMask;
        }
        if (std::fwrite(row.data(), 1, rowBytes, out) != rowBytes)
            return false;
    }
    return true;
}

} // namespace cleanup
