#include "components/imageview/ImageSaver.h"

#include "components/imageview/JpegTurn.h"
#include "imaging/Pix.h"
#include "imaging/PixelLimit.h"
#include "platform/Fs.h"
#include "platform/ReplaceFile.h"
#include "platform/SystemError.h"

#include <allheaders.h>
#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

namespace imageview {

namespace {

[[noreturn]] void Invalid(const std::string& path, const std::string& why) {
    throw SystemError(ErrorNumber::InvalidPicture, "Cannot save the picture " + path + " (" + why + ")",
                      "ImageView");
}

// Turns one page and swaps its resolution on quarter turns, which
// pixRotateOrth leaves as it was.
imaging::PixPtr Turn(PIX* pix, int quarterTurns, const std::string& path) {
    imaging::PixPtr turned(pixRotateOrth(pix, quarterTurns));
    if (!turned)
        Invalid(path, imaging::Failure("turn"));
    pixCopyInputFormat(turned.get(), pix);
    if (quarterTurns % 2)
        pixSetResolution(turned.get(), pixGetYRes(pix), pixGetXRes(pix));
    else
        pixCopyResolution(turned.get(), pix);
    return turned;
}

// The format of each page of an encoded picture whose headers all fit the pixel limit.
std::vector<int> CheckedPages(const std::string& path, const std::vector<uint8_t>& bytes) {
    const imaging::HeaderCheck check = imaging::CheckHeaders(bytes.data(), bytes.size(), true);
    if (check.result != imaging::HeaderCheck::Fits)
        Invalid(path, check.why);
    return check.formats;
}

// Leptonica reports no errno of its own: a write that failed because the
// disk is full still carries ENOSPC.
[[noreturn]] void WriteFailed(const std::string& path, int err) {
    if (err == ENOSPC || err == EDQUOT || err == EIO || err == EACCES || err == EROFS)
        fs::ThrowErrno(err, "write picture", path);
    throw SystemError(ErrorNumber::PathFileAccess, imaging::Failure("Cannot write the picture " + path),
                      "ImageView");
}

// Whether the page decoded for showing is the whole of a file of one
// bilevel page, so that it can be saved without decoding the file again;
// *format is then that page's.
bool IsTheWholeFile(const std::string& path, PIX* shown, int* format) {
    if (!shown || pixGetDepth(shown) != 1 || pixGetColormap(shown))
        return false;
    FILE* fp = fopenReadStream(path.c_str());
    if (!fp)
        return false;
    l_int32 pages = 0;
    const bool counted = tiffGetCount(fp, &pages) == 0;
    fclose(fp);
    l_int32 w, h, bps, spp, res, cmap;
    return counted && pages == 1 &&
           readHeaderTiff(path.c_str(), 0, &w, &h, &bps, &spp, &res, &cmap, format) == 0 && bps == 1 &&
           spp == 1 && !cmap && w == pixGetWidth(shown) && h == pixGetHeight(shown);
}

void SaveTiff(const std::string& path, int quarterTurns, PIX* shown) {
    struct PixaDeleter {
        void operator()(PIXA* p) const { pixaDestroy(&p); }
    };
    std::unique_ptr<PIXA, PixaDeleter> pages;
    // Each page is written with the compression the file gave it.
    std::vector<int> formats(1, IFF_TIFF);
    if (IsTheWholeFile(path, shown, &formats[0])) {
        pages.reset(pixaCreate(1));
        if (pages)
            pixaAddPix(pages.get(), shown, L_CLONE);
    } else {
        const std::vector<uint8_t> bytes = fs::ReadAll(path);
        formats = CheckedPages(path, bytes);
        const int checked = int(formats.size());
        pages.reset(pixaCreate(checked));
        size_t offset = 0;
        for (int i = 0; pages && i < checked; ++i) {
            PIX* page = pixReadMemFromMultipageTiff(bytes.data(), bytes.size(), &offset);
            if (!page || (offset == 0) != (i == checked - 1)) {
                pixDestroy(&page);
                // A page whose header could not be checked is never decoded,
                // and a file is never saved with fewer pages than it had.
                Invalid(path, imaging::Failure("cannot read page " + std::to_string(i + 1)));
            }
            pixaAddPix(pages.get(), page, L_INSERT);
        }
    }
    const int count = pages ? pixaGetCount(pages.get()) : 0;
    if (count == 0)
        Invalid(path, imaging::Failure("cannot read its pages"));

    fs::ReplaceFile file(path, "turn");
    FILE* out = file.Stream();
    for (int i = 0; i < count; ++i) {
        imaging::PixPtr page(pixaGetPix(pages.get(), i, L_CLONE));
        const int format = L_FORMAT_IS_TIFF(formats[size_t(i)]) ? formats[size_t(i)] : IFF_TIFF;
        imaging::PixPtr turned = Turn(page.get(), quarterTurns, path);
        errno = 0;
        if (pixWriteStreamTiffWA(out, turned.get(), format, i == 0 ? "w" : "a") != 0 || std::fflush(out) != 0)
            WriteFailed(file.WorkPath(), errno);
    }
    file.Commit();
}

std::vector<uint8_t> AsciiPnm(PIX* pix, const std::string& path) {
    char* buffer = nullptr;
    size_t size = 0;
    FILE* f = open_memstream(&buffer, &size);
    if (!f)
        Invalid(path, "no memory");
    const int rc = pixWriteStreamAsciiPnm(f, pix);
    std::fclose(f);
    std::vector<uint8_t> out(buffer, buffer + size);
    std::free(buffer);
    if (rc != 0)
        Invalid(path, imaging::Failure("encode"));
    return out;
}

void SaveSinglePage(const std::string& path, int format, int quarterTurns) {
    if (format != IFF_PNG && format != IFF_BMP && format != IFF_PNM && format != IFF_GIF)
        Invalid(path, "this format cannot be written");
    const std::vector<uint8_t> bytes = fs::ReadAll(path);
    CheckedPages(path, bytes);
    // Keep 16-bit samples as they are instead of the display's 8-bit reading.
    l_pngSetReadStrip16To8(0);
    imaging::PixPtr pix(pixReadMem(bytes.data(), bytes.size()));
    l_pngSetReadStrip16To8(1);
    if (!pix)
        Invalid(path, imaging::Failure("cannot decode"));
    imaging::PixPtr turned = Turn(pix.get(), quarterTurns, path);

    std::vector<uint8_t> out;
    if (format == IFF_PNM && bytes.size() >= 2 && bytes[0] == 'P' && bytes[1] >= '1' && bytes[1] <= '3') {
        out = AsciiPnm(turned.get(), path);
    } else {
        l_uint8* data = nullptr;
        size_t size = 0;
        if (pixWriteMem(&data, &size, turned.get(), format) != 0) {
            lept_free(data);
            Invalid(path, imaging::Failure("encode"));
        }
        out.assign(data, data + size);
        lept_free(data);
        // The library's own PNM reader takes a first pixel byte that looks
        // like white space for part of the header, so some binary PNM files it
        // writes do not read back: such a turn is refused and the file kept.
        if (format == IFF_PNM && !imaging::PixPtr(pixReadMem(out.data(), out.size())))
            Invalid(path, "the turned picture would not read back; the file is kept as it was");
    }
    fs::WriteAtomically(path, out.data(), out.size(), "turn");
}

} // namespace

void SaveTurned(const std::string& path, int quarterTurns, PIX* shown) {
    quarterTurns &= 3;
    imaging::RouteMessages();
    imaging::TakeLastMessage();
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        fs::ThrowErrno(errno, "open picture", path);
    if (!S_ISREG(st.st_mode))
        Invalid(path, "not a file");
    if (quarterTurns == 0)
        return; // the file already holds the picture as shown
    // A file marked read-only keeps its picture, even for a user the system
    // would let replace it.
    if ((st.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0)
        throw SystemError(ErrorNumber::PermissionDenied, "Permission denied: " + path + " is read-only",
                          "ImageView");

    l_int32 format = IFF_UNKNOWN;
    if (findFileFormat(path.c_str(), &format) != 0)
        Invalid(path, imaging::Failure("unknown format"));
    if (format == IFF_JFIF_JPEG) {
        const std::vector<uint8_t> turned = TurnJpeg(fs::ReadAll(path), quarterTurns);
        // A damaged stream can turn into one the decoder refuses: keep the file then.
        if (!imaging::PixPtr(pixReadMem(turned.data(), turned.size())))
            Invalid(path, "the turned picture would not read back; the file is kept as it was");
        fs::WriteAtomically(path, turned.data(), turned.size(), "turn");
    } else if (L_FORMAT_IS_TIFF(format)) {
        SaveTiff(path, quarterTurns, shown);
    } else {
        SaveSinglePage(path, format, quarterTurns);
    }
}

} // namespace imageview
