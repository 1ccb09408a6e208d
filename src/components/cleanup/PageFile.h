#pragma once
#include "components/cleanup/CleanupSettings.h"
#include "imaging/PixChecks.h"

#include <memory>
#include <string>
#include <vector>

namespace fs {
class ReplaceFile;
}

// Reading image files page by page and writing them back atomically, with
// their format, compression, depth and resolution kept.
namespace cleanup {

// What a file holds, found from its headers before anything is decoded.
struct ImageFileInfo {
    std::shared_ptr<const std::vector<uint8_t>> bytes; // the file as read: pages are decoded from it
    int format = 0;                                    // IFF_* of the file (the TIFF compression for TIFF)
    std::vector<int> pageFormats;                      // IFF_* of each page
    int pages() const { return int(pageFormats.size()); }
};

// The decoded size above which a page is refused rather than processed.
constexpr long long MaxPageBytes = 256LL << 20;

// Throws SystemError: 53 for a missing file, UnreadableImage for an empty,
// unknown or damaged one, OutOfMemory for a page beyond the pixel limit or
// too large to process.
ImageFileInfo InspectImageFile(const std::string& path);

// Reads the pages of a file one after the other.
class PageReader {
public:
    PageReader(std::string path, const ImageFileInfo& info);
    PixPtr Next(); // throws UnreadableImage when a page cannot be decoded
private:
    std::string m_path;
    ImageFileInfo m_info;
    size_t m_offset = 0;
    int m_index = 0;
};

// How a page looked when read, so that the output keeps it.
struct PageKind {
    int depth = 8;
    bool colormap = false;
    bool colour = false; // a colormap with colours, or 32 bpp
};
// A working copy at 1, 8 or 32 bpp without colormap or alpha.
PixPtr ToWorkingDepth(PIX* decoded, PageKind* kind);
// The same, taking over the decoded page where it needs no change.
PixPtr ToWorkingDepth(PixPtr decoded, PageKind* kind);
// Back to the depth of the input, or to the depth Convert asks for.
PixPtr ToOutputDepth(PixPtr page, const PageKind& kind, const CleanupSettings& s, int dpi);

// The IFF_* format a page is written in.
int OutputFormat(int inputFormat, const CleanupSettings& s);
bool IsSinglePageFormat(int format);

// Writes pages into a new file beside `target` and renames it over `target`
// on Commit, replacing any file there. Until then `target` is untouched; a
// writer destroyed without Commit removes its new file.
class AtomicImageWriter {
public:
    explicit AtomicImageWriter(
        std::string target); // throws the file error when the folder refuses a new file
    ~AtomicImageWriter();
    AtomicImageWriter(const AtomicImageWriter&) = delete;
    AtomicImageWriter& operator=(const AtomicImageWriter&) = delete;

    void Add(PIX* page, int format, int jpegQuality);
    void Commit();

private:
    std::string m_target;
    std::unique_ptr<fs::ReplaceFile> m_file;
    int m_pages = 0;
};

// Reads `input`, applies the settings to every page and writes the result to
// `output` through an AtomicImageWriter. The input is never changed.
void ProcessImageFile(const std::string& input, const std::string& output, const CleanupSettings& s);

} // namespace cleanup
