/*
 * Turns JPEG data clockwise by quarter turns, moving the compressed blocks where that loses
 * nothing and encoding the pixels again where it does not. TurnJpeg checks the header and the size
 * first, then tries the TurboJPEG transform and falls back to Reencode. Both ways end by writing
 * the source's JFIF density into the result, with the axes swapped for odd turns. The density and
 * metadata helpers work on byte offsets found by Segments, which hold only until bytes are
 * inserted. Failures leave as SystemError through Fail, while the unique_ptr types release handles
 * and buffers.
 */
#include "components/imageview/JpegTurn.h"

#include "imaging/PixelLimit.h"
#include "platform/SystemError.h"

#include <cstring>
#include <memory>
#include <string>
#include <turbojpeg.h>

namespace imageview {

namespace {

// tjDestroy accepts every kind of TurboJPEG handle, so one type serves decoder, encoder and
// transformer.
struct TjDeleter {
    void operator()(void* h) const { tjDestroy(h); }
};
using TjHandle = std::unique_ptr<void, TjDeleter>;
// Buffers allocated by TurboJPEG must go back through tjFree, not delete.
struct TjFree {
    void operator()(unsigned char* p) const { tjFree(p); }
};
using TjBuffer = std::unique_ptr<unsigned char, TjFree>;

[[noreturn]] void Fail(const std::string& what, void* handle) {
    // The text is copied while the handle is still alive; the caller's TjHandle is destroyed only
    // as the exception unwinds.
    std::string detail = handle ? tjGetErrorStr2(handle) : "";
    throw SystemError(ErrorNumber::InvalidPicture,
                      "Cannot turn the JPEG picture: " + what + (detail.empty() ? "" : " (" + detail + ")"),
                      "ImageView");
}

struct Segment {
    size_t at;     // offset of the 0xFF of the marker
    size_t length; // whole segment, marker included
    uint8_t marker;
};

// The marker segments before the scan data.
std::vector<Segment> Segments(const std::vector<uint8_t>& j) {
    std::vector<Segment> out;
    // Data that does not start with the FF D8 start marker yields no segments, so the helpers find
    // nothing in it.
    if (j.size() < 4 || j[0] != 0xFF || j[1] != 0xD8)
        return out;
    size_t at = 2;
    while (at + 4 <= j.size() && j[at] == 0xFF) {
        const uint8_t marker = j[at + 1];
        // After DA (start of scan) comes compressed data that cannot be walked as segments; D9
        // ends the picture.
        if (marker == 0xDA || marker == 0xD9)
            break;
        // The big-endian length counts its own two bytes but not the marker: 00 10 means 16, so
        // the segment takes 18 bytes. A length below 2 or past the end stops the walk, keeping
        // what was found.
        const size_t len = (size_t(j[at + 2]) << 8) | j[at + 3];
        if (len < 2 || at + 2 + len > j.size())
            break;
        out.push_back({at, len + 2, marker});
        at += 2 + len;
    }
    return out;
}

bool IsJfif(const std::vector<uint8_t>& j, const Segment& s) {
    // The 18 bytes of a full JFIF header are required, so the density fields at offsets 11 to 15
    // can be read and written without further checks.
    return s.marker == 0xE0 && s.length >= 18 && std::memcmp(&j[s.at + 4], "JFIF\0", 5) == 0;
}

void SetJfifDensity(std::vector<uint8_t>& j, int units, int x, int y) {
    for (const Segment& s : Segments(j)) {
        if (!IsJfif(j, s))
            continue;
        // Offset 11 skips marker (2), length (2), identifier (5) and version (2). The values are
        // big-endian: 300 is stored as 01 2C.
        uint8_t* p = &j[s.at + 11];
        p[0] = uint8_t(units);
        p[1] = uint8_t(x >> 8);
        p[2] = uint8_t(x);
        p[3] = uint8_t(y >> 8);
        p[4] = uint8_t(y);
        return;
    }
}

// Copies the application and comment segments (EXIF, ICC profile, ...) of
// `from` into `to`, after its own header segments.
void CopyExtraMarkers(const std::vector<uint8_t>& from, std::vector<uint8_t>& to) {
    std::vector<uint8_t> extra;
    for (const Segment& s : Segments(from))
        if ((s.marker >= 0xE1 && s.marker <= 0xEF) || s.marker == 0xFE)
            extra.insert(extra.end(), from.begin() + long(s.at), from.begin() + long(s.at + s.length));
    if (extra.empty())
        return;
    // Position 2 is just behind the start marker. When there are E0 segments the copies go after
    // the last one, as the JFIF header has to come first.
    size_t insertAt = 2;
    for (const Segment& s : Segments(to))
        if (s.marker == 0xE0)
            insertAt = s.at + s.length;
    to.insert(to.begin() + long(insertAt), extra.begin(), extra.end());
}

// Expects 1 to 3 turns and a size that TurnJpeg has already checked, since two full pixel buffers
// are allocated here.
std::vector<uint8_t> Reencode(const std::vector<uint8_t>& jpeg, int quarterTurns) {
    TjHandle dec(tjInitDecompress());
    if (!dec)
        Fail("no decoder", nullptr);
    int w = 0, h = 0, subsamp = 0, colorspace = 0;
    if (tjDecompressHeader3(dec.get(), jpeg.data(), (unsigned long)jpeg.size(), &w, &h, &subsamp,
                            &colorspace) != 0)
        Fail("header", dec.get());
    // The pixel format keeps the colour family: grey stays one byte per pixel, and CMYK and YCCK
    // stay four, as TurboJPEG does not convert those to RGB.
    int pf = TJPF_RGB;
    if (colorspace == TJCS_GRAY)
        pf = TJPF_GRAY;
    else if (colorspace == TJCS_CMYK || colorspace == TJCS_YCCK)
        pf = TJPF_CMYK;
    const int ps = tjPixelSize[pf];
    std::vector<uint8_t> pixels(size_t(w) * size_t(h) * size_t(ps));
    // Only a fatal error stops the turn. After a mere warning, as for a file cut short, the pixels
    // decoded so far are used.
    if (tjDecompress2(dec.get(), jpeg.data(), (unsigned long)jpeg.size(), pixels.data(), w, 0, h, pf,
                      TJFLAG_ACCURATEDCT) != 0 &&
        tjGetErrorCode(dec.get()) == TJERR_FATAL)
        Fail("decode", dec.get());

    const bool quarter = quarterTurns % 2 == 1;
    const int tw = quarter ? h : w, th = quarter ? w : h;
    std::vector<uint8_t> turned(pixels.size());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Source pixel (x, y) goes to (u, v). In a 3 x 2 picture turned once, (0, 0) goes to
            // (1, 0), the top right corner of the 2 x 3 result.
            int u = x, v = y;
            if (quarterTurns == 1) {
                u = h - 1 - y;
                v = x;
            } else if (quarterTurns == 2) {
                u = w - 1 - x;
                v = h - 1 - y;
            } else if (quarterTurns == 3) {
                u = y;
                v = w - 1 - x;
            }
            std::memcpy(&turned[(size_t(v) * tw + u) * ps], &pixels[(size_t(y) * w + x) * ps], size_t(ps));
        }
    }
    // Gives the source pixels back before the encoder needs memory; clear alone would keep the
    // capacity.
    pixels.clear();
    pixels.shrink_to_fit();

    // Chroma halved across (422) is halved downwards after an odd turn, which is 440, and the
    // reverse. A turned 411 gets full chroma, and 420 is the same both ways.
    if (pf == TJPF_GRAY)
        subsamp = TJSAMP_GRAY;
    else if (subsamp < 0 || subsamp == TJSAMP_GRAY)
        subsamp = TJSAMP_444;
    else if (quarter && subsamp == TJSAMP_422)
        subsamp = TJSAMP_440;
    else if (quarter && subsamp == TJSAMP_440)
        subsamp = TJSAMP_422;
    else if (quarter && subsamp == TJSAMP_411)
        subsamp = TJSAMP_444;

    TjHandle enc(tjInitCompress());
    if (!enc)
        Fail("no encoder", nullptr);
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    if (tjCompress2(enc.get(), turned.data(), tw, 0, th, pf, &out, &outSize, subsamp, 95,
                    TJFLAG_ACCURATEDCT) != 0) {
        // The buffer has no owner until TjBuffer takes it below, so it is freed by hand before the
        // throw.
        tjFree(out);
        Fail("encode", enc.get());
    }
    TjBuffer hold(out);
    std::vector<uint8_t> result(out, out + outSize);
    CopyExtraMarkers(jpeg, result);
    return result;
}

} // namespace

// Returns the first JFIF header's values; without one the outputs are left untouched.
bool JfifDensity(const std::vector<uint8_t>& j, int* units, int* x, int* y) {
    for (const Segment& s : Segments(j)) {
        if (!IsJfif(j, s))
            continue;
        const uint8_t* p = &j[s.at + 11];
        *units = p[0];
        *x = (p[1] << 8) | p[2];
        *y = (p[3] << 8) | p[4];
        return true;
    }
    return false;
}

std::vector<uint8_t> TurnJpeg(const std::vector<uint8_t>& jpeg, int quarterTurns, bool* lossless) {
    // Brings any count into 0..3: 5 becomes 1 and -1 becomes 3.
    quarterTurns &= 3;
    if (lossless)
        *lossless = true;
    if (quarterTurns == 0)
        return jpeg;
    TjHandle xf(tjInitTransform());
    if (!xf)
        Fail("no transformer", nullptr);
    // Both the transform and the new encoding allocate for the size the
    // header claims, before they find out how much the file really holds.
    int w = 0, h = 0, subsamp = 0, colorspace = 0;
    if (tjDecompressHeader3(xf.get(), jpeg.data(), (unsigned long)jpeg.size(), &w, &h, &subsamp,
                            &colorspace) != 0)
        Fail("header", xf.get());
    if (!imaging::WithinPixelLimit(w, h))
        Fail(imaging::TooLargeText(w, h), nullptr);
    tjtransform t{};
    t.op = quarterTurns == 1 ? TJXOP_ROT90 : quarterTurns == 2 ? TJXOP_ROT180 : TJXOP_ROT270;
    // Makes the transform fail when partial blocks would be left at an edge. A 1000 x 1000 picture
    // with 16-pixel blocks has 62.5 each way, so it goes to Reencode.
    t.options = TJXOPT_PERFECT;
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    std::vector<uint8_t> result;
    if (tjTransform(xf.get(), jpeg.data(), (unsigned long)jpeg.size(), 1, &out, &outSize, &t, 0) == 0) {
        TjBuffer hold(out);
        result.assign(out, out + outSize);
    } else {
        // Partial edge blocks cannot be moved losslessly; trimming them would
        // lose pixels, so the picture is encoded again instead.
        tjFree(out);
        if (lossless)
            *lossless = false;
        result = Reencode(jpeg, quarterTurns);
    }
    int units = 0, x = 0, y = 0;
    // Taken from the source because a new encoding carries its own density: 204 x 98 becomes 98 x
    // 204 after an odd turn.
    if (JfifDensity(jpeg, &units, &x, &y))
        quarterTurns % 2 ? SetJfifDensity(result, units, y, x) : SetJfifDensity(result, units, x, y);
    return result;
}

} // namespace imageview
