#include "components/ocr/BlankDetector.h"

#include "components/ocr/OcrError.h"
#include "imaging/Pix.h"

#include <algorithm>
#include <allheaders.h>

namespace BlankDetector {

namespace {
// Pages are judged at this resolution: enough for faint small print to keep
// its edges, while a speck of a third of a millimetre averages away.
constexpr double WorkDpi = 150;
// Marks smaller than this (a millimetre at the working resolution) are specks.
constexpr int SpeckSize = 6;
// Ink is at least this much darker than the paper (faint print of a worn
// ribbon is about 30 levels; the grain of recycled paper about 10) ...
constexpr int MinDepth = 22;
// ... and has a sharp edge: bleed-through from the back of the sheet comes
// through the paper soft, print on the front does not.
constexpr int MinEdge = 16;

imaging::PixPtr Own(PIX* pix, const char* what) {
    return imaging::PixPtr(ocr::Check(pix, what));
}

imaging::PixPtr GreyAtWorkDpi(PIX* page, double dpi) {
    const float scale = float(std::min(1.0, WorkDpi / (dpi > 0 ? dpi : 300)));
    if (pixGetDepth(page) == 1 && !pixGetColormap(page))
        return Own(scale < 1 ? pixScaleToGray(page, scale) : pixConvertTo8(page, 0), "reduce the page");
    imaging::PixPtr grey = Own(pixConvertTo8(page, 0), "make the page grey");
    if (scale >= 1)
        return grey;
    return Own(pixScaleAreaMap(grey.get(), scale, scale), "reduce the page");
}
} // namespace

Verdict Judge(PIX* page, double dpi) {
    imaging::RouteMessages();
    imaging::PixPtr grey = GreyAtWorkDpi(page, dpi);
    const int w = pixGetWidth(grey.get()), h = pixGetHeight(grey.get());
    const int mx = int(w * Margin), my = int(h * Margin);
    BOX* area = boxCreate(mx, my, std::max(1, w - 2 * mx), std::max(1, h - 2 * my));
    imaging::PixPtr content = Own(pixClipRectangle(grey.get(), area, nullptr), "cut the borders off");
    boxDestroy(&area);

    Verdict v;
    // The paper is what most of the content area is, also on a page full of text.
    l_uint32 paper = 255;
    ocr::Check(pixGetRankValue(content.get(), 2, 0.75f, &paper), "measure the paper");
    v.paper = int(paper);
    const int threshold = std::max(1, v.paper - std::max(MinDepth, v.paper / 11));
    imaging::PixPtr dark = Own(pixThresholdToBinary(content.get(), threshold), "separate the ink");
    imaging::PixPtr edges = Own(pixSobelEdgeFilter(content.get(), L_ALL_EDGES), "find the edges");
    imaging::PixPtr sharp = Own(pixThresholdToBinary(edges.get(), MinEdge), "find the sharp edges");
    // Sharp edges are where the edge filter is high: its threshold marks the low.
    ocr::Check(pixInvert(sharp.get(), sharp.get()) ? 0 : 1, "find the sharp edges");
    imaging::PixPtr nearEdge = Own(pixDilateBrick(nullptr, sharp.get(), 5, 5), "widen the edges");
    imaging::PixPtr ink = Own(pixAnd(nullptr, dark.get(), nearEdge.get()), "keep the sharp ink");
    // What runs into the cut is the edge of a border, a shadow or a hole.
    imaging::PixPtr inside = Own(pixRemoveBorderConnComps(ink.get(), 8), "drop the borders");
    imaging::PixPtr marks = Own(
        pixSelectBySize(inside.get(), SpeckSize, SpeckSize, 8, L_SELECT_IF_EITHER, L_SELECT_IF_GTE, nullptr),
        "drop the specks");
    l_int32 count = 0, pixels = 0;
    ocr::Check(pixCountConnComp(marks.get(), 8, &count), "count the marks");
    ocr::Check(pixCountPixels(marks.get(), &pixels, nullptr), "count the ink");
    v.marks = count;
    v.ink = double(pixels) / (double(pixGetWidth(marks.get())) * pixGetHeight(marks.get()));
    v.blank = v.marks <= MaxMarks && v.ink <= MaxInk;
    return v;
}

} // namespace BlankDetector
