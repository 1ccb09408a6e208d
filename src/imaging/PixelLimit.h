#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The one limit on the size of a picture that is decoded or turned, and the
// check of an encoded picture's headers against it before anything of its
// size is allocated. A crafted header can claim far more pixels than the file
// holds; decoders allocate for the claim.
namespace imaging {

// 24,000 x 30,000 pixels: a 600-dpi A0 page (19,866 x 28,087) with a third to
// spare, yet below the 30,000 x 30,000 (and up to 65,535 squared and more)
// that a header can claim.
constexpr int64_t MaxPixels = 720'000'000;

bool WithinPixelLimit(int64_t width, int64_t height);
// "the picture is too large (W x H pixels; at most 720,000,000 pixels can be read)"
std::string TooLargeText(int64_t width, int64_t height);

struct HeaderCheck {
    enum Result { Fits, TooLarge, Unreadable } result = Unreadable;
    int format = 0;            // IFF_* of the data
    int width = 0, height = 0; // of the largest page seen (or the refused one)
    int pages = 0;             // pages whose headers were read
    std::vector<int> formats;  // IFF_* of each of those pages (a TIFF page's own compression)
    std::string why;           // for TooLarge and Unreadable
};

// Reads the headers of the encoded picture in `data` (every page of a TIFF
// when allPages, else the first) without decoding pixel data, and checks
// each page against the limit. Never throws.
HeaderCheck CheckHeaders(const uint8_t* data, size_t size, bool allPages);

} // namespace imaging
