// Binary PNM pages read and written a row at a time: the same pixels as the
// image library reads and writes, at any width, and damaged files left to it.
#include "components/cleanup/PnmFile.h"

#include <allheaders.h>
#include <cstdio>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

using cleanup::PixPtr;

namespace {
// A page of random pixels; widths that are no multiple of 8 or 32 test the row ends.
PixPtr RandomPage(int w, int h, int depth, unsigned seed) {
    PixPtr pix(pixCreate(w, h, depth));
    std::mt19937 random(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixSetPixel(pix.get(), x, y,
                        depth == 32 ? random() & 0xffffff00u : random() & ((1u << depth) - 1));
    if (depth == 32)
        pixSetSpp(pix.get(), 3);
    return pix;
}

std::vector<uint8_t> LibraryPnm(PIX* pix) {
    l_uint8* data = nullptr;
    size_t size = 0;
    EXPECT_EQ(pixWriteMem(&data, &size, pix, IFF_PNM), 0);
    std::vector<uint8_t> out(data, data + size);
    lept_free(data);
    return out;
}

std::vector<uint8_t> OurPnm(PIX* pix, bool* handled) {
    char* data = nullptr;
    size_t size = 0;
    FILE* f = open_memstream(&data, &size);
    EXPECT_TRUE(cleanup::WriteBinaryPnm(f, pix, handled) || !*handled);
    std::fclose(f);
    std::vector<uint8_t> out(data, data + size);
    std::free(data);
    return out;
}

bool Same(PIX* a, PIX* b) {
    l_int32 same = 0;
    return a && b && pixEqual(a, b, &same) == 0 && same;
}
} // namespace

TEST(CleanupPnm, ReadsAndWritesTheSamePixelsAsTheImageLibrary) {
    const struct {
        int w, h, depth;
    } cases[] = {{3, 5, 1}, {37, 5, 1}, {64, 3, 1}, {33, 4, 8}, {7, 9, 32}, {128, 2, 32}};
    unsigned seed = 1;
    for (const auto& c : cases) {
        PixPtr page = RandomPage(c.w, c.h, c.depth, seed++);
        // What the library writes, we read.
        const std::vector<uint8_t> theirs = LibraryPnm(page.get());
        PixPtr read = cleanup::ReadBinaryPnm(theirs.data(), theirs.size());
        EXPECT_TRUE(Same(read.get(), page.get())) << c.w << "x" << c.h << " at " << c.depth;
        // What we write, the library and we read back.
        bool handled = false;
        const std::vector<uint8_t> ours = OurPnm(page.get(), &handled);
        EXPECT_TRUE(handled);
        PixPtr byLibrary(pixReadMem(ours.data(), ours.size()));
        EXPECT_TRUE(Same(byLibrary.get(), page.get())) << c.w << "x" << c.h << " at " << c.depth;
        PixPtr byUs = cleanup::ReadBinaryPnm(ours.data(), ours.size());
        EXPECT_TRUE(Same(byUs.get(), page.get())) << c.w << "x" << c.h << " at " << c.depth;
    }
}

TEST(CleanupPnm, LeavesOtherAndDamagedFilesToTheLibrary) {
    const std::string header = "P5\n# a comment\n4 2\n255\n";
    std::vector<uint8_t> whole(header.begin(), header.end());
    whole.resize(header.size() + 8, 200);
    PixPtr read = cleanup::ReadBinaryPnm(whole.data(), whole.size());
    ASSERT_TRUE(read);
    l_uint32 v = 0;
    pixGetPixel(read.get(), 3, 1, &v);
    EXPECT_EQ(v, 200u);
    const std::vector<std::string> others = {
        "P2\n4 2\n255\n1 2 3 4 5 6 7 8\n", // plain text samples
        "P5\n4 2\n65535\n",                // 16-bit samples
        "P6\n4 2\n255\n\1\2\3",            // cut short
        "P6\n-4 2\n255\n",                 // a width that is no number
        "P4",
    };
    for (const std::string& s : others)
        EXPECT_FALSE(cleanup::ReadBinaryPnm(reinterpret_cast<const uint8_t*>(s.data()), s.size())) << s;
    // A page with a colormap is written by the library, not here.
    PixPtr mapped(pixCreate(4, 4, 8));
    pixSetColormap(mapped.get(), pixcmapCreateLinear(8, 256));
    bool handled = true;
    OurPnm(mapped.get(), &handled);
    EXPECT_FALSE(handled);
}
