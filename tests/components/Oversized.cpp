/*
 * Encodes a small marked page in memory with Leptonica, then overwrites the width and height
 * fields in the encoded bytes. The pixel data stays as it was, so header and content disagree.
 * Each format keeps its size at another place and in its own byte order, which the small read and
 * write helpers cover; PNG also needs a new checksum over the changed header.
 */
#include "Oversized.h"

#include "Pages.h"
#include "imaging/Pix.h"

#include <allheaders.h>
#include <cstdint>

namespace oversized {

namespace {

// Only the low 16 bits are kept, so 70000 is stored as 4464. The bytes at both positions must
// already exist.
void PutBe16(QByteArray& b, qsizetype at, int v) {
    b[at] = char(v >> 8);
    b[at + 1] = char(v);
}
void PutBe32(QByteArray& b, qsizetype at, uint32_t v) {
    PutBe16(b, at, int(v >> 16));
    PutBe16(b, at + 2, int(v & 0xffff));
}
void PutLe16(QByteArray& b, qsizetype at, int v) {
    b[at] = char(v);
    b[at + 1] = char(v >> 8);
}
void PutLe32(QByteArray& b, qsizetype at, uint32_t v) {
    PutLe16(b, at, int(v & 0xffff));
    PutLe16(b, at + 2, int(v >> 16));
}
uint32_t Le16(const QByteArray& b, qsizetype at) {
    // The casts to uint8_t matter where char is signed: a byte of 0xff would otherwise widen to a
    // negative number and spoil the upper bits.
    return uint8_t(b[at]) | uint32_t(uint8_t(b[at + 1])) << 8;
}
uint32_t Le32(const QByteArray& b, qsizetype at) {
    return Le16(b, at) | Le16(b, at + 2) << 16;
}

// The bitwise form of the CRC that PNG uses. The bracketed term is all ones when the low bit is
// set and zero otherwise, so the polynomial is applied without a branch.
uint32_t Crc32(const char* data, qsizetype size) {
    uint32_t c = 0xffffffffu;
    for (qsizetype i = 0; i < size; ++i) {
        c ^= uint8_t(data[i]);
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    return ~c;
}

QByteArray Encoded(int format, int pages) {
    imaging::PixPtr page =
        pages::Marked(64, 48, format == IFF_JFIF_JPEG || format == IFF_BMP ? 8 : 1, 300, 300);
    if (format == IFF_GIF)
        page.reset(pixConvert1To8(nullptr, page.get(), 255, 0));
    if (L_FORMAT_IS_TIFF(format)) {
        PIXA* pixa = pixaCreate(pages);
        // Clones share the one page, so many pages cost no extra pixel memory; a failed write
        // gives an empty array.
        for (int k = 0; k < pages; ++k)
            pixaAddPix(pixa, page.get(), L_CLONE);
        l_uint8* data = nullptr;
        size_t size = 0;
        QByteArray out;
        if (pixaWriteMemMultipageTiff(&data, &size, pixa) == 0)
            out = QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
        lept_free(data);
        pixaDestroy(&pixa);
        return out;
    }
    l_uint8* data = nullptr;
    size_t size = 0;
    pixWriteMem(&data, &size, page.get(), format);
    QByteArray out(reinterpret_cast<const char*>(data), qsizetype(size));
    lept_free(data);
    return out;
}

// Sets width and length in the IFD of page `n` of a little-endian TIFF.
void PatchTiff(QByteArray& b, int n, int w, int h) {
    uint32_t ifd = Le32(b, 4);
    // The link to the next directory follows the 2-byte count and the 12-byte entries: a directory
    // at 8 with 10 entries has it at 130. The file must hold more than n directories.
    for (int i = 0; i < n; ++i)
        ifd = Le32(b, ifd + 2 + 12 * Le16(b, ifd));
    const uint32_t entries = Le16(b, ifd);
    for (uint32_t e = 0; e < entries; ++e) {
        const qsizetype at = ifd + 2 + 12 * e;
        const uint32_t tag = Le16(b, at), type = Le16(b, at + 2);
        if (tag != 256 && tag != 257)
            continue;
        const int v = tag == 256 ? w : h;
        // Type 3 is a 16-bit value, which sits in the first two bytes of the 4-byte value field.
        if (type == 3)
            PutLe16(b, at + 8, v);
        else
            PutLe32(b, at + 8, uint32_t(v));
    }
}

} // namespace

QByteArray Claiming(int format, int w, int h, int pages) {
    QByteArray b = Encoded(format, pages);
    if (format == IFF_JFIF_JPEG) {
        for (qsizetype i = 2; i + 9 < b.size(); ++i) {
            const uint8_t m = uint8_t(b[i + 1]);
            // The first frame header found is changed; height comes before width, after the
            // marker, length and precision.
            if (uint8_t(b[i]) == 0xff && m >= 0xc0 && m <= 0xc3) {
                PutBe16(b, i + 5, h);
                PutBe16(b, i + 7, w);
                break;
            }
        }
    } else if (format == IFF_PNG) {
        PutBe32(b, 16, uint32_t(w));
        PutBe32(b, 20, uint32_t(h));
        // The checksum covers the chunk's 4-byte type and its 13 data bytes, so it must follow
        // both size changes.
        PutBe32(b, 29, Crc32(b.constData() + 12, 17));
    } else if (format == IFF_GIF) {
        PutLe16(b, 6, w);
        PutLe16(b, 8, h);
        // The first block follows the 13 header bytes and the global colour table, if there is
        // one: size bits of 7 mean 3 << 8 = 768 bytes, so it starts at 781.
        qsizetype at = 13 + (uint8_t(b[10]) & 0x80 ? qsizetype(3) << ((b[10] & 7) + 1) : 0);
        while (at < b.size() && b[at] == '\x21') { // extensions before the image
            at += 2;
            // Each sub-block gives its length first, and a zero length ends the extension.
            while (b[at] != 0)
                at += uint8_t(b[at]) + 1;
            ++at;
        }
        PutLe16(b, at + 5, w);
        PutLe16(b, at + 7, h);
    } else if (format == IFF_BMP) {
        PutLe32(b, 18, uint32_t(w));
        PutLe32(b, 22, uint32_t(h));
    } else if (L_FORMAT_IS_TIFF(format)) {
        PatchTiff(b, pages - 1, w, h);
    }
    return b;
}

} // namespace oversized
