/*
 * Takes an image file from bytes on disk to pages ready for cleaning, and cleaned pages back to a
 * file. InspectImageFile reads the file once and checks every page header before anything is
 * decoded; PageReader then decodes from those same bytes, one page per call. ToWorkingDepth brings
 * a decoded page to 1, 8 or 32 bits and notes in a PageKind what it was, which ToOutputDepth later
 * needs to choose the depth for writing. AtomicImageWriter takes the finished pages through Add,
 * in page order, and Commit must follow the last one.
 */
#include "components/cleanup/PageFile.h"

#include "components/cleanup/CleanupOps.h"
#include "components/cleanup/PnmFile.h"
#include "imaging/PixelLimit.h"
#include "platform/Fs.h"
#include "platform/ReplaceFile.h"

#include <allheaders.h>
#include <cerrno>
#include <cstdio>

namespace cleanup {

namespace {
// Leptonica gives each TIFF compression its own format number, so a comparison with one constant
// would miss the others.
bool IsTiff(int format) {
    return L_FORMAT_IS_TIFF(format);
}

std::string FormatName(int format) {
    if (IsTiff(format))
        return "TIFF";
    switch (format) {
    case IFF_BMP:
        return "BMP";
    case IFF_JFIF_JPEG:
        return "JPEG";
    case IFF_PNG:
        return "PNG";
    case IFF_PNM:
        return "PNM";
    case IFF_GIF:
        return "GIF";
    case IFF_JP2:
        return "JPEG 2000";
    case IFF_WEBP:
        return "WebP";
    default:
        return "image";
    }
}

// Callers go straight on after a failed test without a return, so this must not come back.
[[noreturn]] void Unreadable(const std::string& why, const std::string& path) {
    Fail(EngineError::UnreadableImage, "cannot read image: " + why + " (" + path + ")");
}

// Measures the decoded size from header values alone, so an oversized page is refused before
// memory is taken for it.
void CheckPageSize(int w, int h, int bps, int spp, const std::string& path) {
    if (w <= 0 || h <= 0)
        Unreadable("the file is damaged", path);
    // Three or more samples always take a 32 bit pixel, whatever their own depth; below that the
    // bits add up. This is a long long so that the product with the width cannot overflow an int.
    const long long depth = spp >= 3 ? 32 : std::max(1, bps) * std::max(1, spp);
    // Rows are padded to whole 32 bit words: 100 pixels at 1 bit give (100 + 31) / 32 = 4 words,
    // so 16 bytes a row.
    const long long bytes = (w * depth + 31) / 32 * 4 * h;
    if (bytes > MaxPageBytes)
        Fail(EngineError::OutOfMemory, "cannot process image: the page is too large (" + std::to_string(w) +
                                           " x " + std::to_string(h) + " pixels) (" + path + ")");
}

// File errors keep their number and carry the engine's name.
template <typename F> auto AsEngineError(const std::string& what, F&& f) {
    try {
        return f();
    } catch (const SystemError& e) {
        // Already carries the engine's name: wrapping it again would put the same prefix in front
        // twice.
        if (e.source == ErrorSource)
            throw;
        Fail(e.number, what + ": " + e.description());
    }
}
} // namespace

// The tests run from cheap to costly: the path, the length, then the content. On return there is
// one entry in pageFormats for each page whose header passed.
ImageFileInfo InspectImageFile(const std::string& path) {
    if (!fs::Exists(path))
        Fail(ErrorNumber::FileNotFound, "cannot read image: file not found (" + path + ")");
    if (!fs::IsRegularFile(path))
        Unreadable("it is not a file", path);
    const int64_t length = AsEngineError("cannot read image", [&] { return fs::FileLength(path); });
    if (length == 0)
        Unreadable("the file is empty", path);
    ImageFileInfo info;
    info.bytes = std::make_shared<const std::vector<uint8_t>>(
        AsEngineError("cannot read image", [&] { return fs::ReadAll(path); }));
    const std::vector<uint8_t>& bytes = *info.bytes;
    const imaging::HeaderCheck check = imaging::CheckHeaders(bytes.data(), bytes.size(), true);
    // Tested before the format, so that a page too large is reported as a lack of memory and not
    // as a damaged file.
    if (check.result == imaging::HeaderCheck::TooLarge)
        Fail(EngineError::OutOfMemory, "cannot process image: " + check.why + " (" + path + ")");
    info.format = check.format;
    if (info.format == IFF_UNKNOWN)
        Unreadable("not an image file, or a kind of image that cannot be read", path);
    if (info.format == IFF_PS || info.format == IFF_LPDF)
        Unreadable("PDF and PostScript files cannot be read", path);
    if (IsTiff(info.format)) {
        // Only the pages whose headers were read are ever decoded.
        if (check.result != imaging::HeaderCheck::Fits)
            Unreadable("damaged TIFF file or unsupported TIFF compression", path);
        for (int i = 0; i < check.pages; ++i) {
            l_int32 w = 0, h = 0, bps = 0, spp = 0, res = 0, cmap = 0, format = 0;
            if (readHeaderMemTiff(bytes.data(), bytes.size(), i, &w, &h, &bps, &spp, &res, &cmap, &format) !=
                0)
                Unreadable("damaged TIFF file or unsupported TIFF compression", path);
            CheckPageSize(w, h, bps, spp, path);
            // Pages of one TIFF may differ in compression, so each keeps its own.
            info.pageFormats.push_back(format);
        }
    } else {
        l_int32 format = 0, w = 0, h = 0, bps = 0, spp = 0, cmap = 0;
        // The library sees the header only if the first check passed; the order of the two
        // conditions matters.
        if (check.result != imaging::HeaderCheck::Fits ||
            pixReadHeaderMem(bytes.data(), bytes.size(), &format, &w, &h, &bps, &spp, &cmap) != 0)
            Unreadable("damaged or unsupported " + FormatName(info.format) + " file", path);
        CheckPageSize(w, h, bps, spp, path);
        info.pageFormats.push_back(info.format);
    }
    return info;
}

PageReader::PageReader(std::string path, const ImageFileInfo& info) : m_path(std::move(path)), m_info(info) {}

// Returns the next page, owned by the caller. For TIFF the position is held in m_offset, which the
// library moves on with each page, so pages come in file order only.
PixPtr PageReader::Next() {
    const std::vector<uint8_t>& bytes = *m_info.bytes;
    PIX* pix = nullptr;
    if (IsTiff(m_info.format)) {
        // The library sets the offset back to 0 after the last page. Without the second test the
        // next call would start over and return the first page again.
        if (m_index >= m_info.pages() || (m_index > 0 && m_offset == 0))
            Unreadable("no page " + std::to_string(m_index + 1), m_path);
        pix = pixReadMemFromMultipageTiff(bytes.data(), bytes.size(), &m_offset);
        if (!pix)
            Unreadable("damaged TIFF file or unsupported TIFF compression on page " +
                           std::to_string(m_index + 1),
                       m_path);
    } else {
        // The result is null when this reader does not take the file; the library's own reader
        // then gets its turn.
        if (m_info.format == IFF_PNM)
            pix = ReadBinaryPnm(bytes.data(), bytes.size()).release();
        if (!pix)
            pix = pixReadMem(bytes.data(), bytes.size());
        if (!pix)
            Unreadable("damaged or unsupported " + FormatName(m_info.format) + " file", m_path);
    }
    ++m_index;
    return PixPtr(pix);
}

// Consumes its argument. A page that needs no conversion is passed through, which saves a second
// copy in memory; the rest goes to the overload below.
PixPtr ToWorkingDepth(PixPtr decoded, PageKind* kind) {
    const int d = pixGetDepth(decoded.get());
    if (!pixGetColormap(decoded.get()) && (d == 1 || d == 8 || (d == 32 && pixGetSpp(decoded.get()) != 4))) {
        // Already a working page: taken over rather than copied.
        *kind = PageKind{d, false, d == 32};
        if (d == 32)
            pixSetSpp(decoded.get(), 3);
        return decoded;
    }
    return ToWorkingDepth(decoded.get(), kind);
}

// Leaves the caller's image untouched, so even a page of the right depth is copied. Palettes are
// resolved first because the depth of a palette image says nothing about its colours: 8 bits may
// become 8 bits of grey or 32 of colour.
PixPtr ToWorkingDepth(PIX* decoded, PageKind* kind) {
    const int d = pixGetDepth(decoded);
    PIXCMAP* cmap = pixGetColormap(decoded);
    kind->depth = d;
    kind->colormap = cmap != nullptr;
    l_int32 hasColour = 0;
    if (cmap)
        pixcmapHasColor(cmap, &hasColour);
    kind->colour = d == 32 || hasColour;
    PixPtr out;
    if (cmap)
        out = Take(pixRemoveColormap(decoded, d == 1 ? REMOVE_CMAP_TO_BINARY : REMOVE_CMAP_BASED_ON_SRC),
                   "read the colours of the image");
    else if (d == 2 || d == 4)
        out = Take(pixConvertTo8(decoded, 0), "read the image");
    else if (d == 16)
        out = Take(pixConvert16To8(decoded, L_MS_BYTE), "read the image");
    else if (d == 32 && pixGetSpp(decoded) == 4)
        out = Take(pixAlphaBlendUniform(decoded, 0xffffff00), "read the image"); // flattened onto white paper
    else
        out = Take(pixCopy(nullptr, decoded), "read the image"); // the page is changed in place later
    // Alpha has been dealt with by now; three samples tell later steps to ignore the fourth byte.
    if (pixGetDepth(out.get()) == 32)
        pixSetSpp(out.get(), 3);
    pixCopyResolution(out.get(), decoded);
    return out;
}

// Later rules override earlier ones: the source's kind, then a page that was binarised, then a
// depth asked for, and last the G4 format.
PixPtr ToOutputDepth(PixPtr page, const PageKind& kind, const CleanupSettings& s, int dpi) {
    PIX* pix = page.get();
    const int now = pixGetDepth(pix);
    // Working depth, not source depth: a grey page of 4 bits aims for 8 here and returns to 4
    // further down.
    int target = kind.colour ? 32 : kind.depth == 1 ? 1 : 8;
    if (now == 1 && kind.depth != 1)
        target = 1; // binarised
    const bool explicitDepth = s.convertOn && s.convertDepth != CleanupSettings::SameDepth;
    if (explicitDepth)
        target = s.convertDepth == CleanupSettings::Bilevel ? 1
                 : s.convertDepth == CleanupSettings::Grey  ? 8
                                                            : 32;
    if (s.convertOn && s.convertFormat == CleanupSettings::TiffG4)
        target = 1; // G4 holds black and white only

    PixPtr out;
    // The page moves into p, so pix must not be used after this branch. The copied settings force
    // binarizing on, since Binarize does nothing when it is off.
    if (target == 1 && now != 1) {
        Page p{std::move(page), dpi};
        CleanupSettings b = s;
        b.binarizeOn = true;
        Binarize(p, b);
        out = std::move(p.pix);
    } else if (target == 8 && now == 1) {
        // In a 1 bit image 0 is paper and 1 is ink, hence 255 for the first value and 0 for the
        // second.
        out = Take(pixConvert1To8(nullptr, pix, 255, 0), "convert the image to grey");
    } else if (target == 8 && now == 32) {
        out = Take(pixConvertRGBToLuminance(pix), "convert the image to grey");
    } else if (target == 32 && now != 32) {
        out = Take(pixConvertTo32(pix), "convert the image to colour");
    } else {
        out = std::move(page);
    }
    // Skipped when a depth was asked for or the page was binarised. A page made 1 bit for G4 gets
    // in but matches no branch, as those need 8 or 32 bits.
    if (!explicitDepth && !(now == 1 && kind.depth != 1)) {
        // Depths other than 1, 8 and 32 come back as they were read.
        PIX* cur = out.get();
        PixPtr back;
        if (kind.colormap && kind.colour && pixGetDepth(cur) == 32)
            back = Take(pixConvertRGBToColormap(cur, 1), "restore the colours of the image");
        else if (kind.depth == 2 && pixGetDepth(cur) == 8)
            back = Take(pixThresholdTo2bpp(cur, 4, kind.colormap), "restore the depth of the image");
        else if (kind.depth == 4 && pixGetDepth(cur) == 8)
            back = Take(pixThresholdTo4bpp(cur, 16, kind.colormap), "restore the depth of the image");
        else if (kind.depth == 16 && pixGetDepth(cur) == 8)
            back = Take(pixConvert8To16(cur, 8), "restore the depth of the image");
        if (back) {
            pixCopyResolution(back.get(), cur);
            out = std::move(back);
        }
    }
    return out;
}

// Without a conversion, or with a setting not listed, the input's format is kept; an unknown one
// becomes PNG.
int OutputFormat(int inputFormat, const CleanupSettings& s) {
    if (s.convertOn) {
        switch (s.convertFormat) {
        case CleanupSettings::TiffG4:
            return IFF_TIFF_G4;
        case CleanupSettings::TiffLzw:
            return IFF_TIFF_LZW;
        case CleanupSettings::Png:
            return IFF_PNG;
        case CleanupSettings::Jpeg:
            return IFF_JFIF_JPEG;
        default:
            break;
        }
    }
    return inputFormat == IFF_UNKNOWN ? IFF_PNG : inputFormat;
}

bool IsSinglePageFormat(int format) {
    return !IsTiff(format);
}

namespace {
// Returns 0 for success, as the library's writers do. The library is used only if the page was not
// handled; a handled page that failed stays a failure.
int WritePnm(FILE* out, PIX* page) {
    bool handled = false;
    const bool written = WriteBinaryPnm(out, page, &handled);
    return handled ? (written ? 0 : 1) : pixWriteStream(out, page, IFF_PNM);
}
} // namespace

// A target without a folder part skips the folder test.
AtomicImageWriter::AtomicImageWriter(std::string target) : m_target(std::move(target)) {
    const std::string folder = fs::DirName(m_target);
    if (!folder.empty() && !fs::IsDirectory(folder))
        Fail(ErrorNumber::PathNotFound, "cannot write image: the folder does not exist (" + folder + ")");
    AsEngineError("cannot write image", [&] { m_file = std::make_unique<fs::ReplaceFile>(m_target, "tmp"); });
}

// Defined here, where fs::ReplaceFile is a complete type, as deleting it through the unique_ptr
// requires.
AtomicImageWriter::~AtomicImageWriter() = default;

// The format is a request: it is adapted first to what the page's depth allows. The caller's page
// is not changed.
void AtomicImageWriter::Add(PIX* page, int format, int jpegQuality) {
    PixPtr converted;
    const int d = pixGetDepth(page);
    if ((format == IFF_TIFF_G4 || format == IFF_TIFF_G3 || format == IFF_TIFF_RLE) && d != 1)
        format = IFF_TIFF_LZW; // those compressions hold black and white only
    if (format == IFF_TIFF_JPEG)
        format = d == 1 ? IFF_TIFF_G4 : IFF_TIFF_LZW; // lossless rather than a second JPEG generation
    // JPEG holds 8 bit grey or 32 bit colour without a palette.
    if (format == IFF_JFIF_JPEG && (d == 1 || pixGetColormap(page) || d < 8 || d == 16)) {
        converted = Take(pixConvertTo8(page, 0), "prepare the JPEG image");
        if (pixGetDepth(converted.get()) == 16)
            converted = Take(pixConvert16To8(converted.get(), L_MS_BYTE), "prepare the JPEG image");
        pixCopyResolution(converted.get(), page);
        // Points into converted, which therefore has to live until the page is written.
        page = converted.get();
    }
    FILE* out = AsEngineError("cannot write image", [&] { return m_file->Stream(); });
    int rc = 1;
    // Cleared so that an old error is not taken for a full disk below.
    errno = 0;
    if (IsTiff(format))
        rc = pixWriteStreamTiffWA(out, page, format, m_pages == 0 ? "w" : "a");
    else if (m_pages > 0)
        Fail(EngineError::InvalidArgument,
             "cannot write image: a " + FormatName(format) + " file holds only one page");
    else if (format == IFF_JFIF_JPEG)
        rc = pixWriteStreamJpeg(out, page, jpegQuality, 0);
    else if (format == IFF_PNM)
        rc = WritePnm(out, page);
    else
        rc = pixWriteStream(out, page, format);
    // Data may still sit in the stream's buffer, so a full disk can show up only at this flush.
    if (rc == 0 && std::fflush(out) != 0)
        rc = 1;
    if (rc != 0) {
        const bool full = errno == ENOSPC || errno == EDQUOT;
        Fail(full ? ErrorNumber::DiskFull : ErrorNumber::PathFileAccess,
             "cannot write image: the " + FormatName(format) + " file could not be written (" + m_target +
                 ")");
    }
    // Counts written pages only; the first TIFF page opens with "w" and later ones append.
    ++m_pages;
}

void AtomicImageWriter::Commit() {
    AsEngineError("cannot write image", [&] { m_file->Commit(); });
}

} // namespace cleanup
