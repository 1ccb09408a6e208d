/*
 * Loads a page image and prepares it for recognition and for embedding in a PDF. The constructor
 * reads the file, checks its headers and only then decodes it, keeping both the encoded bytes and
 * the pixels. Upright works from the pixels, while ForPdf takes the bytes of a JPEG and the pixels
 * of everything else. Both leave the stored page unturned, so the PDF has to carry the rotation
 * itself.
 */
#include "components/ocr/PageImage.h"

#include "components/ocr/OcrError.h"
#include "imaging/PixelLimit.h"
#include "platform/Fs.h"
#include "platform/SystemError.h"

#include <algorithm>
#include <allheaders.h>
#include <memory>

namespace {
struct CidDeleter {
    void operator()(L_COMP_DATA* c) const { l_CIDataDestroy(&c); }
};
using CidPtr = std::unique_ptr<L_COMP_DATA, CidDeleter>;

// A palette is named by its highest index, not its size: 16 colours give 15.
std::string ColorSpace(const L_COMP_DATA& cid) {
    if (cid.ncolors > 0 && cid.cmapdatahex)
        return "[/Indexed /DeviceRGB " + std::to_string(cid.ncolors - 1) + " " + cid.cmapdatahex + "]";
    if (cid.spp == 4)
        return "/DeviceCMYK";
    return cid.spp == 3 ? "/DeviceRGB" : "/DeviceGray";
}
} // namespace

PageImage::PageImage(const std::string& path) {
    imaging::RouteMessages();
    m_bytes = fs::ReadAll(path);
    // Has to come before decoding, so that an oversized picture is refused before memory is taken
    // for its pixels.
    const auto check = imaging::CheckHeaders(m_bytes.data(), m_bytes.size(), false);
    if (check.result == imaging::HeaderCheck::TooLarge)
        ocr::Fail(ErrorNumber::InvalidPicture, path + ": " + check.why);
    if (check.result != imaging::HeaderCheck::Fits)
        ocr::Fail(ErrorNumber::InvalidPicture, path + ": not an image that can be read (" + check.why + ")");
    m_format = check.format;
    m_pix.reset(ocr::Check(pixReadMem(m_bytes.data(), m_bytes.size()), "decode the page"));
}

imaging::PixPtr PageImage::Upright(int rotationDegrees) const {
    // The second remainder keeps negative turns in range: -90 gives -1, then 3 quarter turns
    // clockwise; 450 gives 1.
    const int quads = ((rotationDegrees / 90) % 4 + 4) % 4;
    // No turn returns a clone that shares its pixels with m_pix, so changing it in place would
    // change the stored page.
    if (quads == 0)
        return imaging::PixPtr(pixClone(m_pix.get()));
    imaging::PixPtr turned(ocr::Check(pixRotateOrth(m_pix.get(), quads), "turn the page"));
    // A quarter turn swaps the axes: a page of 204 x 98 dpi becomes one of 98 x 204.
    if (quads % 2)
        pixSetResolution(turned.get(), pixGetYRes(m_pix.get()), pixGetXRes(m_pix.get()));
    return turned;
}

double PageImage::XRes() const {
    const int r = pixGetXRes(m_pix.get());
    return r > 0 ? r : 300;
}

// A file that gives only the horizontal resolution is taken to have square pixels.
double PageImage::YRes() const {
    const int r = pixGetYRes(m_pix.get());
    return r > 0 ? r : XRes();
}

PdfImageData PageImage::ForPdf() const {
    L_COMP_DATA* raw = nullptr;
    if (m_format == IFF_JFIF_JPEG) {
        // Leptonica takes the buffer as the data of its result (and frees it
        // on failure): it gets a copy of its own.
        auto* copy = static_cast<uint8_t*>(lept_calloc(m_bytes.size(), 1));
        if (!copy)
            ocr::Fail(ErrorNumber::InvalidPicture, "not enough memory for the JPEG data of the PDF");
        std::copy(m_bytes.begin(), m_bytes.end(), copy);
        raw = l_generateJpegDataMem(copy, m_bytes.size(), 0);
    } else {
        // G4 data have no place for a palette, so a one-bit page with a colormap takes the Flate
        // path and keeps its colours.
        const bool bilevel = pixGetDepth(m_pix.get()) == 1 && !pixGetColormap(m_pix.get());
        ocr::Check(pixGenerateCIData(m_pix.get(), bilevel ? L_G4_ENCODE : L_FLATE_ENCODE, 0, 0, &raw),
                   "compress the page for the PDF");
    }
    // Owns the compressed data from here on, also when a later step throws; `out` therefore copies
    // the bytes. For a JPEG, null is the only sign of failure.
    CidPtr cid(raw);
    if (!cid)
        ocr::Fail(ErrorNumber::InvalidPicture, imaging::Failure("cannot read the JPEG data for the PDF"));

    PdfImageData out;
    out.width = cid->w;
    out.height = cid->h;
    out.data.assign(cid->datacomp, cid->datacomp + cid->nbytescomp);
    const std::string size = "/Width " + std::to_string(cid->w) + " /Height " + std::to_string(cid->h);
    switch (cid->type) {
    case L_JPEG_ENCODE:
        out.dict = size + " /ColorSpace " + ColorSpace(*cid) + " /BitsPerComponent 8 /Filter /DCTDecode";
        // Adobe's CMYK JPEGs store the inks inverted.
        if (cid->spp == 4)
            out.dict += " /Decode [1 0 1 0 1 0 1 0]";
        break;
    case L_G4_ENCODE:
        out.dict = size +
                   " /ColorSpace /DeviceGray /BitsPerComponent 1 /Filter /CCITTFaxDecode"
                   " /DecodeParms << /K -1 /Columns " +
                   std::to_string(cid->w) + " /Rows " + std::to_string(cid->h) +
                   (cid->minisblack ? " /BlackIs1 true" : "") + " >>";
        break;
    default:
        out.dict = size + " /ColorSpace " + ColorSpace(*cid) + " /BitsPerComponent " +
                   std::to_string(cid->bps) + " /Filter /FlateDecode";
        // A PNG predictor means that each row starts with a filter byte; the reader needs colours,
        // bits and columns to find where rows begin.
        if (cid->predictor)
            out.dict += " /DecodeParms << /Predictor 14 /Colors " + std::to_string(cid->spp) +
                        " /BitsPerComponent " + std::to_string(cid->bps) + " /Columns " +
                        std::to_string(cid->w) + " >>";
        break;
    }
    return out;
}
