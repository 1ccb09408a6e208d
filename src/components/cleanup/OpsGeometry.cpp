#include "components/cleanup/AreaRotation.h"
#include "components/cleanup/CleanupOps.h"
#include "components/cleanup/SizeSelect.h"

#include <algorithm>
#include <allheaders.h>
#include <cmath>
#include <functional>
#include <limits>

namespace cleanup {

namespace {
constexpr double Pi = 3.14159265358979323846;
// From this confidence on the skew finder's answer is taken as it is.
constexpr float SureSkewConfidence = 3.0f;
// Below this there are no text lines to speak of, whatever the angle.
constexpr float MinSkewConfidence = 1.6f;
// Two estimates taken at different reductions agree within this (degrees).
constexpr double SkewAgreement = 0.12;
// The letters' feet line up this much better at the best angle than at most
// others where a page has text lines; scattered shapes score about 1.
constexpr double MinLineSharpness = 1.2;
// From this on the feet line up firmly: text lines of a fair number of letters.
constexpr double FirmLineSharpness = 1.5;
// Whole-page and half-page projections of the feet that differ by more than
// this (degrees) tell of columns at different angles.
constexpr double ColumnsDisagree = 0.3;
// The feet and the ink profile find the same lines within this (degrees):
// curled and photographed pages give each a somewhat different angle, a page
// without text lines gives unrelated ones.
constexpr double MethodsAgree = 1.5;
// Within this (degrees) of the feet a clear ink profile is taken for its
// precision; farther off, something other than the text lines (a second
// column, headings, rules, a curl) has pulled the profile, and the feet hold.
constexpr double ExactAgreement = 0.3;
constexpr double MinSkewDegrees = 0.05;
// Pages smaller than this on a side carry too little text to measure.
constexpr int MinMeasurableSide = 64;

void KeepResolution(PIX* to, PIX* from) {
    pixCopyResolution(to, from);
}

// A 1 bpp copy of the ink at about 300 dpi, which the text detectors expect.
PixPtr InkNear300(PIX* pix, int dpi) {
    PixPtr ink = InkMask(pix);
    if (dpi >= 450)
        return Take(pixReduceRankBinary2(ink.get(), 1, nullptr), "reduce the page");
    if (dpi <= 200)
        return Take(pixExpandBinaryPower2(ink.get(), 2), "enlarge the page");
    return ink;
}

PixPtr ScaleKeepingDepth(PIX* pix, double factor) {
    if (pixGetDepth(pix) != 1)
        return Take(pixScale(pix, float(factor), float(factor)), "resize the page");
    // Bilevel pages are scaled in grey and thresholded again, which keeps strokes smooth.
    PixPtr grey = Take(pixConvert1To8(nullptr, pix, 255, 0), "make a grey copy of the page");
    PixPtr scaled = Take(pixScale(grey.get(), float(factor), float(factor)), "resize the page");
    return Take(pixThresholdToBinary(scaled.get(), 128), "resize the page");
}
} // namespace

int CorrectOrientation(Page& page, const CleanupSettings& s) {
    if (!s.orientationOn)
        return 0;
    PIX* pix = page.pix.get();
    if (std::min(pixGetWidth(pix), pixGetHeight(pix)) < 4 * MinMeasurableSide)
        return 0;
    PixPtr ink = InkNear300(pix, page.dpi);
    float up = 0, left = 0;
    if (pixOrientDetect(ink.get(), &up, &left, 0, 0) != 0)
        return 0; // too little text to tell
    l_int32 orient = L_TEXT_ORIENT_UNKNOWN;
    if (makeOrientDecision(up, left, 0, 0, &orient, 0) != 0 || orient <= L_TEXT_ORIENT_UP)
        return 0;
    const int quads = orient - 1;
    PixPtr turned = Take(pixRotateOrth(pix, quads), "turn the page");
    if (page.outside)
        page.outside = Take(pixRotateOrth(page.outside.get(), quads), "turn the page");
    if (quads % 2 == 1)
        pixSetResolution(turned.get(), pixGetYRes(pix), pixGetXRes(pix));
    page.pix = std::move(turned);
    page.grey.reset();
    if (page.pictures) // a page without pictures has none when turned
        ForgetPictures(page);
    return quads;
}

namespace {
struct SkewEstimate {
    double angle = 0;
    float conf = 0;
    bool ok = false;
};

SkewEstimate EstimateSkew(PIX* ink, double maxAngle, int redSweep, int redSearch) {
    SkewEstimate e;
    float angle = 0, conf = 0, endScore = 0;
    if (pixFindSkewSweepAndSearchScorePivot(ink, &angle, &conf, &endScore, redSweep, redSearch, 0.0f,
                                            float(maxAngle + 1.0), 1.0f, 0.005f, L_SHEAR_ABOUT_CENTER) != 0)
        return e;
    e.angle = angle;
    e.conf = conf;
    e.ok = std::fabs(angle) <= maxAngle;
    return e;
}
} // namespace

double FindSkew(PIX* ink, double maxAngle, int dpi) {
    return FindSkewAbove(ink, maxAngle, dpi, MinSkewConfidence);
}

namespace {
// A coarse sweep on a reduced page, then a fine search near full resolution;
// very large pages are searched reduced as well. Invalid (ok false) when the
// page is too small or has next to no ink.
SkewEstimate FirstEstimate(PIX* ink, double maxAngle, int dpi, int* redSweep, int* redSearch) {
    const int w = pixGetWidth(ink), h = pixGetHeight(ink);
    if (std::min(w, h) < MinMeasurableSide)
        return SkewEstimate();
    l_int32 inked = 0;
    Check(pixCountPixels(ink, &inked, nullptr), "measure the skew");
    if (inked < 500)
        return SkewEstimate();
    const double pixels = double(w) * h;
    *redSweep = dpi < 150 ? (dpi < 100 ? 1 : 2) : pixels > 64e6 ? 8 : 4;
    *redSearch = dpi >= 450 || pixels > 16e6 ? (pixels > 64e6 ? 4 : 2) : 1;
    return EstimateSkew(ink, maxAngle, *redSweep, *redSearch);
}
} // namespace

double FindSkewAbove(PIX* ink, double maxAngle, int dpi, float minConfidence) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    int redSweep = 1, redSearch = 1;
    const SkewEstimate first = FirstEstimate(ink, maxAngle, dpi, &redSweep, &redSearch);
    if (!first.ok || first.conf < minConfidence)
        return nan;
    if (first.conf >= SureSkewConfidence && minConfidence < SureSkewConfidence)
        return first.angle;
    // Small text, a low resolution or few lines give a weak peak. Its angle
    // is taken when a second look at another reduction finds the same one:
    // on a page without text lines the two fall apart.
    const int otherSweep = redSweep >= 2 ? redSweep / 2 : 2;
    const int otherSearch = redSearch >= 2 ? redSearch / 2 : std::min(2, otherSweep);
    const SkewEstimate second = EstimateSkew(ink, maxAngle, otherSweep, otherSearch);
    if (!second.ok || second.conf < MinSkewConfidence ||
        std::fabs(first.angle - second.angle) > SkewAgreement)
        return nan;
    return redSearch <= otherSearch ? first.angle : second.angle;
}

void RotatePage(Page& page, double degrees) {
    PIX* pix = page.pix.get();
    const float radians = float(degrees * Pi / 180.0);
    PixPtr turned;
    if (pixGetDepth(pix) == 1)
        turned = Take(pixRotateShearCenter(pix, radians, L_BRING_IN_WHITE), "straighten the page");
    else
        turned = RotateAreaMapped(pix, radians);
    KeepResolution(turned.get(), pix);
    // Where the turn brought white in from beyond the image, a little wider to
    // cover the softened edge of a grey page.
    const int w = pixGetWidth(pix), h = pixGetHeight(pix);
    PixPtr image = Take(pixCreate(w, h, 1), "straighten the page");
    pixSetAll(image.get());
    PixPtr within = Take(pixRotateShearCenter(image.get(), radians, L_BRING_IN_WHITE), "straighten the page");
    PixPtr outside = Take(pixInvert(nullptr, within.get()), "straighten the page");
    outside = Take(pixDilateBrick(nullptr, outside.get(), 3, 3), "straighten the page");
    if (page.outside) {
        PixPtr before =
            Take(pixRotateShearCenter(page.outside.get(), radians, L_BRING_IN_WHITE), "straighten the page");
        pixOr(outside.get(), outside.get(), before.get());
    }
    page.outside = std::move(outside);
    page.pix = std::move(turned);
    page.grey.reset();
    if (page.pictures) // a page without pictures has none when turned
        ForgetPictures(page);
}

namespace {
// Ink less the solid dark areas joined to the page edge: the straight outer
// edge of a scanner border would otherwise pull the angle towards zero. Rules
// and text that run off the page stay; they carry the skew.
PixPtr InkAwayFromTheEdge(PIX* pix, int dpi) {
    PixPtr ink = InkMask(pix);
    const int solid = std::max(3, int(std::lround(0.05 * dpi)));
    PixPtr thick = Take(pixOpenCompBrickDwa(nullptr, ink.get(), solid, solid), "measure the skew");
    PixPtr seed = Take(pixCreateTemplate(ink.get()), "measure the skew");
    Check(pixSetOrClearBorder(seed.get(), 1, 1, 1, 1, PIX_SET), "measure the skew");
    pixAnd(seed.get(), seed.get(), thick.get());
    PixPtr border = Take(pixSeedfillBinary(nullptr, seed.get(), thick.get(), 8), "measure the skew");
    PixPtr grown = Take(pixDilateBrickDwa(nullptr, border.get(), 5, 5), "measure the skew");
    return Take(pixSubtract(nullptr, ink.get(), grown.get()), "measure the skew");
}
} // namespace

namespace {
// The letter-sized shapes of the ink at about 150 dpi or less: text lines
// without rules, hatching, halftone dots and photographs, measured apart from
// the whole ink. `dpi` becomes the resolution of the copy.
PixPtr Letters(PIX* ink, int* dpi) {
    PixPtr small = *dpi >= 500   ? Take(pixReduceRankBinaryCascade(ink, 1, 1, 0, 0), "measure the skew")
                   : *dpi >= 250 ? Take(pixReduceRankBinary2(ink, 1, nullptr), "measure the skew")
                                 : Take(pixClone(ink), "measure the skew");
    *dpi = *dpi >= 500 ? *dpi / 4 : *dpi >= 250 ? *dpi / 2 : *dpi;
    const double mm = *dpi / 25.4;
    PixPtr letters = SelectShapes(small.get(), [mm](int bw, int bh) {
        return !(bh < std::max(2.0, 0.6 * mm) || bh > 8 * mm || bw > 4 * bh);
    });
    return letters;
}

// The letters of the common size: headlines and large type, often set at an
// angle of their own, would pull the ink profile off the text lines.
PixPtr CommonSizeLetters(PIX* letters, int middle) {
    return SelectShapes(letters, [middle](int, int bh) { return 2 * bh >= middle && bh <= 2 * middle; });
}
} // namespace

double MeasureSkew(PIX* page, double maxAngle, int dpi, PIX* pictures) {
    return MeasureSkew(page, maxAngle, dpi, [pictures] { return pictures != nullptr; });
}

double MeasureSkew(PIX* page, double maxAngle, int dpi, const std::function<bool()>& hasPictures) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    if (std::min(pixGetWidth(page), pixGetHeight(page)) < MinMeasurableSide)
        return nan;
    PixPtr ink = InkAwayFromTheEdge(page, dpi);
    // Two methods that must agree: the feet of the letters lined up, and the
    // ink profile (of the whole ink or of the letters). A weak peak of either
    // is fine when the other finds the same lines, as on small text, low
    // resolutions and curled or photographed pages; on a page without text
    // lines the feet line up at no angle and nothing is done.
    int redSweep = 1, redSearch = 1;
    const SkewEstimate whole = FirstEstimate(ink.get(), maxAngle, dpi, &redSweep, &redSearch);
    const bool clear = whole.ok && whole.conf >= SureSkewConfidence;
    int letterDpi = dpi;
    PixPtr letters = Letters(ink.get(), &letterDpi);
    // The letters are labelled once for the feet, the halves and their size.
    BoxaPtr shapes = ShapeBoxes(letters.get());
    const int width = pixGetWidth(letters.get()), height = pixGetHeight(letters.get());
    const BaselineSkew feet = SkewFromBaselines(shapes.get(), width, height, maxAngle);
    if (!feet.ok || feet.sharpness < MinLineSharpness)
        // Letters that do not come apart (faint or crowded print) leave a
        // clear whole-ink angle, where no picture could have made it.
        return clear && !hasPictures() ? whole.angle : nan;
    // Feet that barely line up (few letters, or letters the resolution taken
    // from the content makes too small to pass) are less exact than a clear
    // profile of the whole ink on a page without pictures.
    if (clear && feet.sharpness < FirmLineSharpness && !hasPictures())
        return whole.angle;
    // The ink profile that judges: the whole ink where its peak is clear,
    // else the closer of the whole ink and the letters.
    int sweep = 1, search = 1;
    PixPtr common = CommonSizeLetters(letters.get(), MedianHeight(shapes.get()));
    const SkewEstimate byLetters = FirstEstimate(common.get(), maxAngle, letterDpi, &sweep, &search);
    auto apart = [&](double angle, float minConf) {
        double d = whole.ok && whole.conf >= minConf ? std::fabs(whole.angle - angle)
                                                     : std::numeric_limits<double>::infinity();
        if (!clear && byLetters.ok && byLetters.conf >= minConf)
            d = std::min(d, std::fabs(byLetters.angle - angle));
        return d;
    };
    // Columns set at slightly different angles: one projection across the
    // page can line up the lines of one column with other lines of the next,
    // while each half alone finds its own. The half-page answer is less
    // exact, so it is taken only where the ink profile is nearer to it; a
    // weak ink profile, as on curled or photographed pages, does not judge.
    double lines = feet.angle;
    const BaselineSkew halves = SkewFromBaselines(shapes.get(), width, height, maxAngle, true);
    if (halves.ok && std::fabs(halves.angle - feet.angle) > ColumnsDisagree &&
        apart(halves.angle, MinSkewConfidence) < apart(lines, MinSkewConfidence))
        lines = halves.angle;
    if (apart(lines, 0) > MethodsAgree)
        return nan;
    // A clear ink profile is the most exact where it matches: first that of
    // the common-size letters alone, which rules, headlines and pictures
    // cannot pull, then that of the whole ink. A clear profile of the letters
    // that the feet do not confirm has been pulled by something else, and
    // the whole ink has the same pulls and more: then the feet hold.
    if (byLetters.ok && byLetters.conf >= SureSkewConfidence)
        return std::fabs(byLetters.angle - lines) <= ExactAgreement ? byLetters.angle : lines;
    return clear && std::fabs(whole.angle - lines) <= ExactAgreement ? whole.angle : lines;
}

double Deskew(Page& page, const CleanupSettings& s) {
    if (!s.deskewOn)
        return 0;
    const double angle =
        MeasureSkew(GreyOf(page), s.deskewMaxAngle, page.dpi, [&page] { return Pictures(page) != nullptr; });
    if (std::isnan(angle) || std::fabs(angle) < MinSkewDegrees)
        return 0;
    RotatePage(page, angle);
    return angle;
}

bool AutoCrop(Page& page, const CleanupSettings& s) {
    if (!s.cropOn)
        return false;
    PIX* pix = page.pix.get();
    PixPtr ink = InkMask(GreyOf(page));
    BOX* found = nullptr;
    if (pixClipToForeground(ink.get(), nullptr, &found) != 0 || !found)
        return false; // a blank page keeps its size
    l_int32 x, y, w, h;
    boxGetGeometry(found, &x, &y, &w, &h);
    boxDestroy(&found);
    const int margin = MmToPixels(s.cropMargin, page.dpi);
    const int pw = pixGetWidth(pix), ph = pixGetHeight(pix);
    const int x0 = std::max(0, x - margin), y0 = std::max(0, y - margin);
    const int x1 = std::min(pw, x + w + margin), y1 = std::min(ph, y + h + margin);
    if (x0 == 0 && y0 == 0 && x1 == pw && y1 == ph)
        return false;
    BOX* box = boxCreate(x0, y0, x1 - x0, y1 - y0);
    PIX* clipped = pixClipRectangle(pix, box, nullptr);
    boxDestroy(&box);
    ReplacePixels(page, Take(clipped, "crop the page"));
    page.outside.reset();
    return true;
}

bool Resize(Page& page, const CleanupSettings& s) {
    if (!s.resizeOn)
        return false;
    PIX* pix = page.pix.get();
    const int w = pixGetWidth(pix), h = pixGetHeight(pix);
    double factor = s.resizePercent / 100.0;
    if (s.resizeMode == CleanupSettings::ToPageSize) {
        static const double sizesMm[][2] = {
            {210, 297}, {297, 420}, {148, 210}, {215.9, 279.4}, {215.9, 355.6}};
        const auto& size = sizesMm[std::clamp(s.resizePageSize, 0, 4)];
        double pageW = size[0] / 25.4 * page.dpi, pageH = size[1] / 25.4 * page.dpi;
        if (w > h)
            std::swap(pageW, pageH); // a landscape image goes onto a landscape page
        factor = std::min(pageW / w, pageH / h);
    }
    const int newW = int(std::lround(w * factor)), newH = int(std::lround(h * factor));
    if ((newW == w && newH == h) || newW < 1 || newH < 1)
        return false;
    PixPtr scaled = ScaleKeepingDepth(pix, factor);
    KeepResolution(scaled.get(), pix);
    ReplacePixels(page, std::move(scaled));
    page.outside.reset();
    return true;
}

bool ChangeResolution(Page& page, const CleanupSettings& s) {
    if (!s.resolutionOn)
        return false;
    PIX* pix = page.pix.get();
    const int target = int(std::lround(s.resolutionDpi));
    const int from = pixGetXRes(pix) > 0 ? pixGetXRes(pix) : page.dpi;
    if (from != target) {
        PixPtr scaled = ScaleKeepingDepth(pix, double(target) / from);
        ReplacePixels(page, std::move(scaled));
        page.outside.reset();
    }
    pixSetResolution(page.pix.get(), target, target);
    page.dpi = target;
    return true;
}

void ProcessPage(Page& page, const CleanupSettings& s) {
    CorrectOrientation(page, s);
    Deskew(page, s);
    RemoveBlackBorder(page, s);
    RemoveHolePunches(page, s);
    RemoveLines(page, s);
    Despeckle(page, s);
    AutoCrop(page, s);
    Binarize(page, s);
    Resize(page, s);
    ChangeResolution(page, s);
}

} // namespace cleanup
