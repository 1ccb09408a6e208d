/*
 * Judges an encoded picture by its headers alone. CheckHeaders detects the format and passes the
 * data to a reader for TIFF, GIF or BMP, or to Leptonica's own header call for other kinds. The
 * sizes found go through Page, which records them, applies the pixel limit and sets the result. A
 * reader adds to formats only after Page returns true, which keeps that list as long as the page
 * count.
 */
#include "imaging/PixelLimit.h"

#include "imaging/Pix.h"
#include <algorithm>

#include <allheaders.h>
#include <cstring>

namespace imaging {

namespace {

uint32_t Le16(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8;
}

// The bytes are joined unsigned and then read as 32-bit signed, so FF FF FF FF gives -1.
int64_t Le32Signed(const uint8_t* p) {
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

std::string Grouped(int64_t n) {
    std::string digits = std::to_string(n), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever the digits left are a multiple of three: 720000000 gets them
        // before its fourth and seventh digits.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return out;
}

// Adds one page's size to the check; false once the check has its answer.
bool Page(HeaderCheck& check, int64_t w, int64_t h) {
    if (w <= 0 || h <= 0) {
        check.result = HeaderCheck::Unreadable;
        check.why = "the picture's header gives no size";
        return false;
    }
    // Stored before the limit test so that a refused page's size is reported too; clamped because
    // the fields are plain int.
    check.width = int(std::min<int64_t>(w, INT32_MAX));
    check.height = int(std::min<int64_t>(h, INT32_MAX));
    if (!WithinPixelLimit(w, h)) {
        check.result = HeaderCheck::TooLarge;
        check.why = TooLargeText(w, h);
        return false;
    }
    ++check.pages;
    check.result = HeaderCheck::Fits;
    return true;
}

void Unreadable(HeaderCheck& check, const std::string& why) {
    check.result = HeaderCheck::Unreadable;
    check.why = why;
}

// Leptonica decodes a whole GIF to tell its size: read the logical screen
// and the first image descriptor here instead.
void GifHeaders(HeaderCheck& check, const uint8_t* d, size_t size) {
    if (size < 13)
        return Unreadable(check, "the GIF header is cut short");
    const uint32_t sw = Le16(d + 6), sh = Le16(d + 8);
    // An oversized logical screen is refused even if the first image in it is small. A zero screen
    // size is passed over, and the image descriptor decides.
    if (sw && sh && !WithinPixelLimit(sw, sh))
        return void(Page(check, sw, sh));
    size_t at = 13;
    // The low three bits give the colour table's length: for 7 it is 3 << 8 = 768 bytes, so the
    // blocks start at 13 + 768 = 781.
    if (d[10] & 0x80)
        at += size_t(3) << ((d[10] & 7) + 1);
    while (at < size) {
        if (d[at] == 0x2C) {
            // The descriptor takes 10 bytes with its marker; width and height sit at offsets 5 and
            // 7.
            if (at + 10 > size)
                break;
            if (Page(check, Le16(d + at + 5), Le16(d + at + 7)))
                check.formats.push_back(IFF_GIF);
            return;
        }
        if (d[at] != 0x21)
            break;
        at += 2; // the extension's label, then its sub-blocks
        // Each sub-block is a length byte plus that many bytes, and a zero length ends the chain.
        // A length running past the data ends both loops.
        while (at < size && d[at] != 0)
            at += size_t(d[at]) + 1;
        ++at;
    }
    Unreadable(check, "the GIF file holds no picture");
}

// Leptonica decodes a whole BMP to tell its size as well.
void BmpHeaders(HeaderCheck& check, const uint8_t* d, size_t size) {
    if (size < 26)
        return Unreadable(check, "the BMP header is cut short");
    // Held in 64 bits so that negating the lowest 32-bit height below cannot overflow.
    const int64_t info = Le32Signed(d + 14);
    const int64_t h = Le32Signed(d + 22);
    // The 12-byte info header has 16-bit sizes, the others 32-bit ones. A negative height marks
    // rows stored top-down, so its magnitude counts.
    if (info == 12 ? Page(check, Le16(d + 18), Le16(d + 20))
                   : Page(check, Le32Signed(d + 18), h < 0 ? -h : h))
        check.formats.push_back(IFF_BMP);
}

void TiffHeaders(HeaderCheck& check, const uint8_t* d, size_t size, bool allPages) {
    for (int n = 0;; ++n) {
        l_int32 w = 0, h = 0, bps = 0, spp = 0, res = 0, cmap = 0, format = 0;
        // A failed read ends the loop, whether the pages have run out or one is damaged; it
        // becomes an error only if no page was read before it.
        if (readHeaderMemTiff(d, size, n, &w, &h, &bps, &spp, &res, &cmap, &format) != 0)
            break;
        if (!Page(check, w, h))
            return;
        check.formats.push_back(format);
        if (!allPages)
            return;
    }
    if (check.pages == 0)
        Unreadable(check, "damaged TIFF file or unsupported TIFF compression");
}

} // namespace

bool WithinPixelLimit(int64_t width, int64_t height) {
    // Dividing instead of multiplying avoids overflow on huge claims. For width 24,000 the
    // quotient is 30,000, so height 30,000 passes and 30,001 does not.
    return width > 0 && height > 0 && width <= MaxPixels && height <= MaxPixels / width;
}

std::string TooLargeText(int64_t width, int64_t height) {
    return "the picture is too large (" + std::to_string(width) + " x " + std::to_string(height) +
           " pixels; at most " + Grouped(MaxPixels) + " pixels can be read)";
}

HeaderCheck CheckHeaders(const uint8_t* data, size_t size, bool allPages) {
    imaging::RouteMessages();
    HeaderCheck check;
    if (!data || size == 0) {
        Unreadable(check, "the file is empty");
        return check;
    }
    // The format test reads a few bytes whatever the length.
    uint8_t head[16] = {};
    // Shorter data leaves zeros at the end of head, so the format test stays inside the buffer.
    std::memcpy(head, data, std::min(size, sizeof head));
    l_int32 format = IFF_UNKNOWN;
    if (findFileFormatBuffer(head, &format) != 0 || format == IFF_UNKNOWN) {
        Unreadable(check, "not a picture, or a kind of picture that cannot be read");
        return check;
    }
    check.format = format;
    if (L_FORMAT_IS_TIFF(format)) {
        TiffHeaders(check, data, size, allPages);
    } else if (format == IFF_GIF) {
        GifHeaders(check, data, size);
    } else if (format == IFF_BMP) {
        BmpHeaders(check, data, size);
    } else if (format == IFF_PS || format == IFF_LPDF) {
        Unreadable(check, "PDF and PostScript files cannot be read");
    } else {
        l_int32 f = 0, w = 0, h = 0, bps = 0, spp = 0, cmap = 0;
        if (pixReadHeaderMem(data, size, &f, &w, &h, &bps, &spp, &cmap) != 0)
            Unreadable(check, "the picture's header cannot be read");
        else if (Page(check, w, h))
            check.formats.push_back(format);
    }
    return check;
}

} // namespace imaging
