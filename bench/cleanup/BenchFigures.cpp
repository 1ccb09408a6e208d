/*
 * Measures despeckling and border removal against pages whose state is known beforehand, and
 * prints the results as aligned rows. For despeckling, salt is added to a clean page, so the noise
 * and the text can be told apart pixel by pixel once the cleanup has run. For borders, dark pixels
 * and text shapes are counted before the default cleanup, after it, and again after a separate
 * crop. Timings are processor time and cover the cleanup call alone, not the copying or counting
 * around it.
 */
#include "BenchFigures.h"

#include "BenchSupport.h"
#include "components/cleanup/CleanupOps.h"
#include "components/cleanup/PageFile.h"

#include <QFileInfo>
#include <allheaders.h>
#include <cstdio>
#include <random>

namespace bench {

void Figure(const char* name, double value, int decimals, const char* note) {
    // The 44 column name field matches the rows BorderCase prints itself, so both kinds line up.
    // The three blanks appear only with a note, which may be null.
    std::printf("  %-44s %12s%s%s\n", name, Fixed(value, decimals).c_str(), note ? "   " : "",
                note ? note : "");
}

std::string Fixed(double value, int decimals) {
    char buf[64];
    // Rounds to the given number of decimals: 12.5 with 2 gives "12.50". Text beyond 63 characters
    // would be cut, not overrun the buffer.
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    return buf;
}

namespace {
// A null destination makes pixCopy allocate a new image, so the caller can change the result while
// the source stays as it was.
PixPtr Copy(PIX* pix) {
    return cleanup::Take(pixCopy(nullptr, pix), "copy a page");
}

// Expects a bilevel page, where the value 1 is ink. The fixed seed repeats the same noise on each
// run, which keeps figures comparable.
PixPtr WithSalt(PIX* clean, double density, unsigned seed) {
    PixPtr noisy = Copy(clean);
    const int w = pixGetWidth(clean), h = pixGetHeight(clean);
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> x(0, w - 1), y(0, h - 1);
    // This counts draws, not new dark pixels: 1000 x 1000 at 0.001 makes 1000 draws, but some may
    // hit text or the same spot twice. RunDespeckle therefore counts the noise itself and does not
    // rely on the density. The cast keeps the product out of int range limits.
    const long count = long(double(w) * h * density);
    for (long i = 0; i < count; ++i)
        pixSetPixel(noisy.get(), x(rng), y(rng), 1);
    return noisy;
}

// The first three are percentages, ms is milliseconds of processor time.
struct SpeckResult {
    double removed, separableRemoved, textLost, ms;
};

SpeckResult RunDespeckle(PIX* clean, double density) {
    PixPtr noisy = WithSalt(clean, density, 11);
    // Set in the noisy page but not in the clean one, so salt that landed on text is not counted
    // as noise.
    PixPtr noise = cleanup::Take(pixSubtract(nullptr, noisy.get(), clean), "measure noise");
    // Noise pixels touching the text cannot be told from the text's own edge.
    PixPtr near = cleanup::Take(pixDilateBrick(nullptr, clean, 3, 3), "measure noise");
    // The 3 x 3 dilation grows the text by one pixel all round, diagonals included; what is left
    // is noise that touches no text.
    PixPtr separable = cleanup::Take(pixSubtract(nullptr, noise.get(), near.get()), "measure noise");
    // The copy is made before the stopwatch starts, so it is not part of the time.
    cleanup::Page page{Copy(noisy.get()), cleanup::EffectiveDpi(clean)};
    Stopwatch sw;
    cleanup::Despeckle(page, CleanupSettings());
    const double ms = 1000 * sw.Elapsed().cpu;
    // Noise that survived. Dark pixels the cleanup may have moved or added elsewhere do not enter
    // this count.
    PixPtr left = cleanup::Take(pixAnd(nullptr, page.pix.get(), noise.get()), "measure noise");
    PixPtr leftSeparable = cleanup::Take(pixAnd(nullptr, page.pix.get(), separable.get()), "measure noise");
    PixPtr lost = cleanup::Take(pixSubtract(nullptr, clean, page.pix.get()), "measure noise");
    // With 3000 noise pixels and 60 left, removed is 100 * (1 - 0.02) = 98 %. Text lost is
    // measured against the ink of the clean page instead.
    return {100.0 * (1.0 - double(CountOn(left.get())) / CountOn(noise.get())),
            100.0 * (1.0 - double(CountOn(leftSeparable.get())) / CountOn(separable.get())),
            100.0 * CountOn(lost.get()) / CountOn(clean), ms};
}

// Text-like shapes: between 0.7 and 13 mm tall, at most 25 mm wide, not
// touching the edge; counted on one fixed threshold before and after.
void CountText(PIX* page, int dpi, int* leftHalf, int* rightHalf) {
    PixPtr ink = cleanup::Take(pixConvertTo1(page, 128), "count text");
    *leftHalf = *rightHalf = 0;
    // With 8-connectivity, pixels that meet only at a corner belong to one shape.
    cleanup::BoxaPtr boxes = cleanup::Take(pixConnCompBB(ink.get(), 8), "count text");
    const int w = pixGetWidth(ink.get()), h = pixGetHeight(ink.get());
    // At 300 dpi a millimetre is about 11.8 pixels, so shapes 9 to 153 pixels tall and up to 295
    // wide are counted.
    const double mm = dpi / 25.4;
    for (int i = 0; i < boxaGetCount(boxes.get()); ++i) {
        l_int32 x, y, bw, bh;
        boxaGetBoxGeometry(boxes.get(), i, &x, &y, &bw, &bh);
        if (bh < 0.7 * mm || bh > 13 * mm || bw > 25 * mm || x == 0 || y == 0 || x + bw == w || y + bh == h)
            continue;
        (x + bw / 2 < w / 2 ? *leftHalf : *rightHalf) += 1;
    }
}

// Dark pixels connected to the page edge.
long EdgeDark(PIX* ink) {
    const int w = pixGetWidth(ink), h = pixGetHeight(ink);
    PixPtr frame = cleanup::Take(pixCreate(w, h, 1), "measure the border");
    // A one pixel frame, cut down to the ink under it, gives the seeds. The fill then spreads from
    // them through connected ink only, so text joined to a border counts as edge dark too.
    pixSetOrClearBorder(frame.get(), 1, 1, 1, 1, PIX_SET);
    pixAnd(frame.get(), frame.get(), ink);
    PixPtr edge = cleanup::Take(pixSeedfillBinary(nullptr, frame.get(), ink, 8), "measure the border");
    return CountOn(edge.get());
}

// Dark pixels outside the middle of the page, `inset` of each side in from the edge.
long DarkOutside(PIX* ink, double inset) {
    const int w = pixGetWidth(ink), h = pixGetHeight(ink);
    const int x = int(w * inset), y = int(h * inset);
    // The box is the middle to be ignored: 2480 x 3508 with inset 0.07 gives x = 173, y = 245 and
    // a box of 2134 x 3018.
    BOX* box = boxCreate(x, y, w - 2 * x, h - 2 * y);
    // pixClearInRect works in place, and the caller's ink must stay whole.
    PixPtr outside = Copy(ink);
    pixClearInRect(outside.get(), box);
    boxDestroy(&box);
    return CountOn(outside.get());
}

// `inset`: for generated pages, the part of each side outside the text, where
// nothing may be left; 0 for a real page, where the dark joined to the edge is counted.
void BorderCase(const char* name, PixPtr pix, double inset) {
    // Works in three stages on one page object: count, clean and count, crop and count. Each count
    // has to be taken before the next stage changes page.pix.
    cleanup::PageKind kind;
    cleanup::Page page{cleanup::ToWorkingDepth(pix.get(), &kind), cleanup::EffectiveDpi(pix.get())};
    // One threshold for both calls keeps the before and after counts comparable.
    auto measure = [inset](PIX* p) {
        PixPtr ink = cleanup::Take(pixConvertTo1(p, 128), "measure the border");
        return inset > 0 ? DarkOutside(ink.get(), inset) : EdgeDark(ink.get());
    };
    int l0, r0, l1, r1, l2, r2;
    CountText(page.pix.get(), page.dpi, &l0, &r0);
    const long border0 = measure(page.pix.get());
    CleanupSettings s; // the defaults: deskew, border removal and despeckle
    Stopwatch sw;
    cleanup::ProcessPage(page, s);
    const double ms = 1000 * sw.Elapsed().cpu;
    CountText(page.pix.get(), page.dpi, &l1, &r1);
    const long border1 = measure(page.pix.get());
    s = CleanupSettings();
    // With the other steps off, a drop in text shapes from l1 + r1 to l2 + r2 comes from the crop
    // alone.
    s.deskewOn = s.borderOn = s.despeckleOn = false;
    s.cropOn = true;
    // Saved now because the heading is printed after AutoCrop has changed the page.
    const int w1 = pixGetWidth(page.pix.get()), h1 = pixGetHeight(page.pix.get());
    cleanup::AutoCrop(page, s);
    CountText(page.pix.get(), page.dpi, &l2, &r2);
    const char* what = inset > 0 ? "dark pixels outside the text area" : "dark pixels joined to the edge";
    std::printf("%s (%d dpi, %d x %d)\n", name, page.dpi, w1, h1);
    std::printf("  %-44s %8ld / %ld\n", (std::string(what) + ": before / after").c_str(), border0, border1);
    std::printf("  %-44s %5d / %d\n", "text shapes in the left half: before / after", l0, l1);
    std::printf("  %-44s %5d / %d\n", "text shapes in the right half: before / after", r0, r1);
    std::printf("  %-44s %5d / %d\n", "text shapes in all: before / after", l0 + r0, l1 + r1);
    std::printf("  %-44s %5d / %d\n", "text shapes in all: before crop / after", l1 + r1, l2 + r2);
    std::printf("  %-44s %5d x %d\n", "size after crop", pixGetWidth(page.pix.get()),
                pixGetHeight(page.pix.get()));
    Figure("default cleanup time (ms, cpu)", ms, 1);
}
} // namespace

void DespeckleFigures(const QString& pagesDir) {
    std::printf("\n== Despeckle: salt noise on clean pages (default settings)\n");
    // One page serves both densities, since RunDespeckle adds salt to a copy.
    PixPtr page = GeneratedPage(5, 0, false, true);
    for (double density : {0.001, 0.003}) {
        const SpeckResult r = RunDespeckle(page.get(), density);
        std::printf("generated page, %.1f%% salt:\n", 100 * density);
        Figure("noise pixels removed (%)", r.removed, 2, "target >= 95");
        Figure("text pixels lost (%)", r.textLost, 3, "target <= 0.5");
        Figure("noise apart from text removed (%)", r.separableRemoved, 2);
        Figure("despeckle time (ms, cpu)", r.ms, 1);
    }
    std::printf("real pages, 0.1%% salt: removed / apart from text removed / text lost (%%)\n");
    // Only bilevel pages suit WithSalt. An empty folder name gives an empty list and no rows.
    for (const QString& path : BilevelPages(pagesDir)) {
        PixPtr real = ReadPix(path);
        const SpeckResult r = RunDespeckle(real.get(), 0.001);
        std::printf("  %-18s %8.2f %8.2f %8.3f   %6.1f ms\n", qPrintable(QFileInfo(path).fileName()),
                    r.removed, r.separableRemoved, r.textLost, r.ms);
    }
}

void BorderFigures(const QString& pagesDir) {
    std::printf("\n== Black border removal and crop\n");
    const QString spread = pagesDir + "/black_border_problem.jpg";
    // An empty pagesDir would make the path point at the root folder, hence the separate test.
    if (!pagesDir.isEmpty() && QFileInfo::exists(spread))
        BorderCase("black_border_problem.jpg", ReadPix(spread), 0);
    else
        std::printf("skipped black_border_problem.jpg: not found\n");
    // PageMaker's text keeps 8 % of the page clear at every side.
    BorderCase("generated page with border", GeneratedPage(7, 0, true, true), 0.07);
    BorderCase("generated page with border, text skewed 1.5 deg", GeneratedPage(8, 1.5, true, true), 0.07);
    BorderCase("generated page with border, text skewed -3 deg", GeneratedPage(10, -3, true, true), 0.07);
    BorderCase("generated grey page with border", GeneratedPage(9, 0, true, false), 0.07);
}

} // namespace bench
