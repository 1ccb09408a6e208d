/*
 * Decodes an image file into a plain page for the view to keep, and renders parts of that page for
 * the painter. DecodeForDisplay checks the headers before it decodes, normalises the depth and
 * passes a page above KeepBudget on to Reduce, noting the full size beside the kept one.
 * RenderPart later maps a wanted rectangle back to the unturned page, cuts it out, reduces it and
 * turns it last, so that the fewest pixels are moved. Decoding failures are thrown; Reduce and
 * RenderPart answer theirs with a null result.
 */
#include "components/imageview/DisplayPage.h"

#include "imaging/PixImage.h"
#include "imaging/PixelLimit.h"
#include "platform/Fs.h"
#include "platform/SystemError.h"

#include <allheaders.h>
#include <cerrno>
#include <cmath>
#include <sys/stat.h>

namespace imageview {

namespace {

[[noreturn]] void Invalid(const std::string& path, const std::string& why) {
    throw SystemError(ErrorNumber::InvalidPicture, "Invalid picture: " + path + " (" + why + ")",
                      "ImageView");
}

// Rows are padded to whole 32-bit words, as Leptonica holds them: 100 pixels of 1 bpp take (100 +
// 31) / 32 = 4 words, or 16 bytes. Widening to size_t first keeps the products from overflowing
// int.
size_t DecodedBytes(int w, int h, int depth) {
    const size_t wpl = (size_t(w) * size_t(depth) + 31) / 32;
    return wpl * 4 * size_t(h);
}

// 1, 8 or 32 bpp without colormap or alpha, which is what drawing expects.
imaging::PixPtr Normalise(imaging::PixPtr pix) {
    // The colormap goes first, because removing it can change the depth that the branches below
    // choose by.
    if (pixGetColormap(pix.get())) {
        imaging::PixPtr plain(pixRemoveColormap(pix.get(), REMOVE_CMAP_BASED_ON_SRC));
        if (!plain)
            return nullptr;
        pix = std::move(plain);
    }
    const int d = pixGetDepth(pix.get());
    if (d == 32 && pixGetSpp(pix.get()) == 4) {
        // Blends onto white, written as 0xRRGGBBAA. The sample count of 3 then keeps later steps
        // from reading the fourth byte as alpha.
        imaging::PixPtr flat(pixAlphaBlendUniform(pix.get(), 0xffffff00));
        if (!flat)
            return nullptr;
        pix = std::move(flat);
        pixSetSpp(pix.get(), 3);
    } else if (d == 16) {
        pix.reset(pixConvert16To8(pix.get(), L_MS_BYTE));
    } else if (d == 2 || d == 4) {
        pix.reset(pixConvertTo8(pix.get(), 0));
    } else if (d == 24) {
        pix.reset(pixConvert24To32(pix.get()));
    }
    return pix;
}

} // namespace

DisplayPage DecodeForDisplay(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        fs::ThrowErrno(errno, "open image", path);
    if (!S_ISREG(st.st_mode))
        Invalid(path, "not a file");
    if (st.st_size == 0)
        Invalid(path, "empty file");

    // Decoded from the bytes whose headers are checked, not from the file again.
    return DecodeForDisplay(fs::ReadAll(path), path);
}

DisplayPage DecodeForDisplay(const std::vector<uint8_t>& bytes, const std::string& path) {
    imaging::RouteMessages();
    imaging::TakeLastMessage();
    const imaging::HeaderCheck check = imaging::CheckHeaders(bytes.data(), bytes.size(), false);
    if (check.result != imaging::HeaderCheck::Fits)
        Invalid(path,
                check.result == imaging::HeaderCheck::TooLarge ? check.why : imaging::Failure(check.why));
    const int format = check.format, w = check.width, h = check.height;

    // A large JPEG is decoded reduced, which costs less than reducing it after.
    l_int32 reduction = 1;
    l_int32 jw = 0, jh = 0, spp = 0;
    if (format == IFF_JFIF_JPEG &&
        readHeaderMemJpeg(bytes.data(), bytes.size(), &jw, &jh, &spp, nullptr, nullptr) == 0) {
        // Halving both sides quarters the bytes: a colour page of 20000 x 10000 takes 800,000,000,
        // against a budget of 67,108,864, so reduction goes to 2 (200,000,000), then 4
        // (50,000,000), and stops. It ends at 8 at the latest; Reduce below takes over from there.
        const size_t decoded = DecodedBytes(w, h, spp == 1 ? 8 : 32);
        while (reduction < 8 && decoded / (size_t(reduction) * reduction) > KeepBudget)
            reduction *= 2;
    }

    imaging::PixPtr pix;
    if (format == IFF_JFIF_JPEG) {
        l_int32 warnings = 0;
        pix.reset(pixReadMemJpeg(bytes.data(), bytes.size(), 0, reduction, &warnings, 0));
    } else if (L_FORMAT_IS_TIFF(format)) {
        pix.reset(pixReadMemTiff(bytes.data(), bytes.size(), 0));
    } else {
        pix.reset(pixReadMem(bytes.data(), bytes.size()));
    }
    if (!pix)
        Invalid(path, imaging::Failure("cannot decode"));
    pix = Normalise(std::move(pix));
    if (!pix)
        Invalid(path, imaging::Failure("cannot convert"));

    DisplayPage page;
    // The size from the header, since a JPEG decoded reduced has already made pix smaller.
    page.full = QSize(w, h);
    const size_t held = DecodedBytes(pixGetWidth(pix.get()), pixGetHeight(pix.get()), pixGetDepth(pix.get()));
    if (held > KeepBudget) {
        // At one depth the bytes go with the square of the side, hence the root: 256 MiB held
        // against 64 gives 0.5 * 0.98 = 0.49.
        imaging::PixPtr smaller = Reduce(pix.get(), std::sqrt(double(KeepBudget) / double(held)) * 0.98);
        if (!smaller)
            Invalid(path, imaging::Failure("cannot reduce"));
        pix = std::move(smaller);
    }
    page.size = QSize(pixGetWidth(pix.get()), pixGetHeight(pix.get()));
    // Exactly 1.0 at full width, which ImageView::SaveImage tests before it saves from this copy.
    page.kept = double(page.size.width()) / double(w);
    page.pix = std::move(pix);
    return page;
}

// Negative angles are first brought into 0..359: -90 becomes 270, and (270 + 45) / 90 = 3. The
// last % 4 takes 315 and above back to 0.
int QuarterTurns(int degrees) {
    const int d = ((degrees % 360) + 360) % 360;
    return ((d + 45) / 90) % 4;
}

// u1 and v1 lie one past the last pixel, so sizes are plain differences. For one turn of a 100 x
// 200 page, the 10 x 20 rectangle at (0, 0) comes from the 20 x 10 one at (0, 190), the page's
// bottom left corner.
QRect TurnedToPage(const QRect& r, int quarterTurns, int w, int h) {
    const int u0 = r.left(), u1 = r.left() + r.width();
    const int v0 = r.top(), v1 = r.top() + r.height();
    switch (quarterTurns & 3) {
    case 1: // turned (u, v) comes from page (v, h - 1 - u)
        return QRect(v0, h - u1, v1 - v0, u1 - u0);
    case 2:
        return QRect(w - u1, h - v1, u1 - u0, v1 - v0);
    case 3: // turned (u, v) comes from page (w - 1 - v, u)
        return QRect(w - v1, u0, v1 - v0, u1 - u0);
    default:
        return r;
    }
}

imaging::PixPtr Reduce(PIX* pix, double scale, bool exact) {
    const int d = pixGetDepth(pix);
    if (d == 1) {
        // A table-driven scale-to-gray by a whole factor, then a small grey
        // step to the exact size: as sharp as the general scale-to-gray,
        // which first enlarges the bilevel page, at a fraction of its cost.
        const double inverse = 1.0 / scale;
        // Largest factor first, so the loop takes the strongest reduction within reach and leaves
        // the least to the second step.
        static const struct {
            int factor;
            PIX* (*reduce)(PIX*);
        } steps[] = {{16, pixScaleToGray16}, {8, pixScaleToGray8}, {6, pixScaleToGray6},
                     {4, pixScaleToGray4},   {3, pixScaleToGray3}, {2, pixScaleToGray2}};
        // A rough result may come out a little smaller than asked, for the
        // painter to enlarge slightly: the byte-aligned reduction by 8 costs
        // half of the reduction by 6.
        const double reach = exact ? inverse + 1e-6 : inverse * 1.2;
        // At scale 0.14 the inverse is 7.14: an exact call takes factor 6 with 0.84 still to go,
        // while a rough one reaches 8.57 and returns the reduction by 8 as it is.
        for (const auto& step : steps) {
            if (step.factor > reach || pixGetWidth(pix) < 2 * step.factor ||
                pixGetHeight(pix) < 2 * step.factor)
                continue;
            imaging::PixPtr grey(step.reduce(pix));
            if (!grey)
                break;
            const double rest = scale * step.factor;
            if (rest > 0.999 || (!exact && rest >= 0.5))
                return grey;
            // Interpolation between neighbours would skip pixels at stronger reductions, so below
            // 0.7 areas are averaged instead.
            imaging::PixPtr exact(rest >= 0.7 ? pixScaleGrayLI(grey.get(), float(rest), float(rest))
                                              : pixScaleAreaMap(grey.get(), float(rest), float(rest)));
            if (exact)
                return exact;
            break;
        }
        imaging::PixPtr grey(pixScaleToGray(pix, float(scale)));
        if (grey)
            return grey;
        // Too small for scale-to-gray: convert and smooth instead.
        imaging::PixPtr eight(pixConvert1To8(nullptr, pix, 255, 0));
        if (!eight)
            return nullptr;
        imaging::PixPtr smooth(pixScaleSmooth(eight.get(), float(scale), float(scale)));
        return smooth ? std::move(smooth)
                      : imaging::PixPtr(pixScaleBySampling(eight.get(), float(scale), float(scale)));
    }
    imaging::PixPtr smooth(pixScale(pix, float(scale), float(scale)));
    return smooth ? std::move(smooth) : imaging::PixPtr(pixScaleBySampling(pix, float(scale), float(scale)));
}

QImage RenderPart(PIX* page, const QRect& turned, int quarterTurns, double scale) {
    const int w = pixGetWidth(page), h = pixGetHeight(page);
    const QRect want = TurnedToPage(turned, quarterTurns, w, h).intersected(QRect(0, 0, w, h));
    if (want.isEmpty() || scale <= 0)
        return {};
    imaging::PixPtr part;
    if (want == QRect(0, 0, w, h)) {
        // A clone is one more reference to the same page, so part can be released or replaced
        // while the caller keeps its own.
        part.reset(pixClone(page));
    } else {
        BOX* box = boxCreate(want.x(), want.y(), want.width(), want.height());
        part.reset(pixClipRectangle(page, box, nullptr));
        boxDestroy(&box);
    }
    if (!part)
        return {};
    if (scale < 1.0) {
        imaging::PixPtr reduced = Reduce(part.get(), scale, false);
        if (!reduced)
            return {};
        part = std::move(reduced);
    }
    if (quarterTurns & 3) {
        imaging::PixPtr turnedPix(pixRotateOrth(part.get(), quarterTurns & 3));
        if (!turnedPix)
            return {};
        part = std::move(turnedPix);
    }
    return imaging::ToQImage(part.get());
}

} // namespace imageview
