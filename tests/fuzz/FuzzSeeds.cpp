/*
 * Draws small patterned pictures in memory, encodes each in several image formats and writes the
 * bytes as numbered seed files. Pictures builds the list with Page and Add, and PlantSeeds calls
 * it only once the target folder has been found to hold no visible entries. Scratch stands apart
 * from that path and names files inside one temporary folder per process.
 */
#include "FuzzSeeds.h"

#include <allheaders.h>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <unistd.h>

namespace fuzzseeds {

namespace {

// Inks one 3 by 5 pixel block in four, shifted from row to row: x 0 to 2 is inked on the top row,
// then 12 to 14. The caller owns the picture and must destroy it.
PIX* Page(int w, int h, int depth) {
    PIX* pix = pixCreate(w, h, depth);
    const l_uint32 ink = depth == 1 ? 1 : depth == 8 ? 40 : 0x20406000;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if ((x / 3 + y / 5) % 4 == 0)
                pixSetPixel(pix, x, y, ink);
    pixSetResolution(pix, 200, 200);
    return pix;
}

// A format that fails to encode adds nothing to the list. The buffer starts as null, so freeing it
// is valid on both paths.
void Add(std::vector<std::vector<uint8_t>>& out, PIX* pix, int format) {
    l_uint8* data = nullptr;
    size_t size = 0;
    const int rc = format == IFF_JFIF_JPEG ? pixWriteMemJpeg(&data, &size, pix, 75, 0)
                                           : pixWriteMem(&data, &size, pix, format);
    if (rc == 0)
        out.emplace_back(data, data + size);
    lept_free(data);
}

} // namespace

std::vector<std::vector<uint8_t>> Pictures(bool jpegOnly) {
    std::vector<std::vector<uint8_t>> out;
    PIX* bw = Page(37, 29, 1);
    PIX* grey = Page(33, 17, 8);
    PIX* colour = Page(16, 24, 32);
    Add(out, grey, IFF_JFIF_JPEG);
    Add(out, colour, IFF_JFIF_JPEG);
    // 32 by 16 divides evenly into 8 and 16 pixel JPEG blocks, while the 33 by 17 grey picture
    // ends in partial ones.
    PIX* block = Page(32, 16, 32);
    Add(out, block, IFF_JFIF_JPEG);
    pixDestroy(&block);
    if (!jpegOnly) {
        for (const int format : {IFF_TIFF_G4, IFF_TIFF_PACKBITS, IFF_PNG, IFF_BMP, IFF_PNM})
            Add(out, bw, format);
        for (const int format : {IFF_TIFF_LZW, IFF_TIFF_ZIP, IFF_PNG, IFF_BMP, IFF_PNM, IFF_GIF})
            Add(out, grey, format);
        for (const int format : {IFF_TIFF_LZW, IFF_PNG, IFF_PNM})
            Add(out, colour, format);
        PIXA* pages = pixaCreate(2);
        // L_CLONE only raises the reference count, so bw still needs its own pixDestroy after the
        // array is gone.
        pixaAddPix(pages, bw, L_CLONE);
        pixaAddPix(pages, bw, L_CLONE);
        l_uint8* data = nullptr;
        size_t size = 0;
        if (pixaWriteMemMultipageTiff(&data, &size, pages) == 0)
            out.emplace_back(data, data + size);
        lept_free(data);
        pixaDestroy(&pages);
    }
    pixDestroy(&bw);
    pixDestroy(&grey);
    pixDestroy(&colour);
    return out;
}

void PlantSeeds(int argc, char** argv, bool jpegOnly) {
    // Only the first argument without a leading dash is considered; a folder that can't be opened
    // or already has entries ends the search.
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] == '-')
            continue;
        DIR* dir = ::opendir(argv[i]);
        if (!dir)
            return;
        int entries = 0;
        // Skips "." and "..", and with them any hidden file, so a folder holding only those counts
        // as empty.
        while (const dirent* e = ::readdir(dir))
            entries += e->d_name[0] != '.';
        ::closedir(dir);
        if (entries > 0)
            return;
        int n = 0;
        for (const std::vector<uint8_t>& seed : Pictures(jpegOnly)) {
            const std::string path = std::string(argv[i]) + "/seed" + std::to_string(n++);
            FILE* f = std::fopen(path.c_str(), "wb");
            if (f) {
                std::fwrite(seed.data(), 1, seed.size(), f);
                std::fclose(f);
            }
        }
        return;
    }
}

std::string Scratch(const std::string& name) {
    static const std::string dir = [] {
        // mkdtemp replaces the X characters in place, so this must be a writable array. The static
        // initialiser runs once, which keeps later calls in the same folder.
        char tmpl[] = "/tmp/vantrel_fuzz.XXXXXX";
        const char* made = ::mkdtemp(tmpl);
        if (!made)
            std::abort();
        return std::string(made);
    }();
    return dir + "/" + name;
}

} // namespace fuzzseeds
