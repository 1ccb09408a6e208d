#include "AllPagesFigures.h"

#include "BenchFigures.h"
#include "BenchSupport.h"
#include "components/cleanup/CleanupEngine.h"
#include "components/cleanup/CleanupOps.h"
#include "components/cleanup/PageFile.h"
#include "platform/ScriptedPrompts.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <allheaders.h>
#include <cmath>
#include <cstdio>
#include <map>
#include <numeric>

namespace bench {

namespace {
// Turns applied to each page, six in +-5 degrees as an operator's scanner might.
const double Turns[] = {-4.6, -2.9, -1.3, 0.7, 2.2, 4.1};
// Pages seen by eye to have their lines of text running down the page (a
// title page scanned on its side): they have no skew to measure across.
const QStringList TextDownThePage = {"lyra.005"};
constexpr double SkewDefinedWithin = 0.15;

PixPtr Working(PIX* decoded, cleanup::PageKind* kind) {
    return cleanup::ToWorkingDepth(decoded, kind);
}

// Ink by one global threshold halfway between the paper and the darkest ink.
PixPtr Dark(PIX* pix) {
    if (pixGetDepth(pix) == 1) // a copy: callers mask it in place
        return cleanup::Take(pixCopy(nullptr, pix), "threshold a page");
    PixPtr grey = cleanup::Take(pixConvertTo8(pix, 0), "threshold a page");
    l_uint32 paper = 255, ink = 0;
    pixGetRankValue(grey.get(), 4, 0.9f, &paper);
    pixGetRankValue(grey.get(), 4, 0.005f, &ink);
    return cleanup::Take(pixThresholdToBinary(grey.get(), int(paper + ink + 1) / 2), "threshold a page");
}

// The skew of a page by projection profiles alone: the bottom centres of
// letter-sized shapes are projected along each trial angle, and the angle
// whose profile is sharpest (largest sum of squares) is the angle of the text
// lines. Independent of the engine's finder. NaN without enough letters.
// With `halves`, the profiles of the two halves of the page are scored apart.
double ProfileSkew(PIX* page, bool halves) {
    PixPtr ink = Dark(page);
    cleanup::BoxaPtr boxes = cleanup::Take(pixConnCompBB(ink.get(), 8), "measure the skew");
    // Letters by their size against the page, whatever the stored resolution.
    const double side = std::min(pixGetWidth(page), pixGetHeight(page));
    std::vector<std::pair<double, double>> points;
    for (int i = 0; i < boxaGetCount(boxes.get()); ++i) {
        l_int32 x, y, bw, bh;
        boxaGetBoxGeometry(boxes.get(), i, &x, &y, &bw, &bh);
        if (bh >= std::max(4.0, 0.004 * side) && bh <= 0.04 * side && bw <= 3 * bh && bw >= 2)
            points.push_back({x + bw / 2.0, double(y + bh)});
    }
    if (points.size() < 150)
        return std::nan("");
    const double cx = pixGetWidth(page) / 2.0, half = halves ? pixGetWidth(page) / 2.0 : 1e9;
    auto score = [&](double deg) {
        const double t = std::tan(deg * M_PI / 180.0);
        std::map<std::pair<bool, long>, double> bins;
        for (const auto& [x, y] : points)
            bins[{x >= half, std::lround((y - (x - cx) * t) / 2.0)}] += 1;
        double s = 0;
        for (const auto& [k, n] : bins)
            s += n * n;
        return s;
    };
    double best = 0, bestScore = -1;
    for (double a = -7; a <= 7.0001; a += 0.05)
        if (const double sc = score(a); sc > bestScore)
            bestScore = sc, best = a;
    const double centre = best;
    for (double a = centre - 0.06; a <= centre + 0.06; a += 0.005)
        if (const double sc = score(a); sc > bestScore)
            bestScore = sc, best = a;
    return best;
}

// The text lines run at the result (y grows down); turning by minus it
// straightens them. One profile across two columns can also peak where the
// lines of one column meet other lines of the next; when a profile for each
// half of the page finds another angle, the halves are taken.
double ProjectionSkew(PIX* page) {
    const double whole = ProfileSkew(page, false), halves = ProfileSkew(page, true);
    return std::fabs(whole - halves) > 0.3 ? halves : whole;
}

PixPtr Turned(PIX* page, double degrees) {
    if (pixGetDepth(page) == 1)
        return TurnedBilevel(page, degrees);
    PixPtr out =
        cleanup::Take(pixRotateAM(page, float(degrees * M_PI / 180.0), L_BRING_IN_WHITE), "turn a page");
    pixCopyResolution(out.get(), page);
    return out;
}

// A page's own skew as the median of its profile skew measured on the straight
// page and on each turned copy (less the turn): on curled, small or low
// resolution pages the peak of a single profile moves by some tenths of a
// degree with the resampling, and one measurement could be an outlier.
double ReferenceSkew(PIX* straight, double* spread) {
    std::vector<double> found;
    const double first = ProjectionSkew(straight);
    *spread = 0;
    if (std::isnan(first))
        return first;
    found.push_back(first);
    for (double turn : Turns)
        if (const double a = ProjectionSkew(Turned(straight, turn).get()); !std::isnan(a))
            found.push_back(a - turn);
    std::sort(found.begin(), found.end());
    // Less the highest and the lowest: how far the page's own skew is defined.
    if (found.size() >= 5)
        *spread = found[found.size() - 2] - found[1];
    return found[found.size() / 2];
}

// Leptonica's halftone regions of the straight page as the reference for its
// pictures, less the dark areas joined to the edge.
PixPtr ReferencePictures(PIX* page, int dpi) {
    PixPtr ink = Dark(page);
    PixPtr half = dpi >= 250 ? cleanup::Take(pixReduceRankBinaryCascade(ink.get(), 1, 0, 0, 0), "reduce")
                             : cleanup::Take(pixClone(ink.get()), "reduce");
    l_int32 found = 0;
    PixPtr mask =
        cleanup::Take(pixGenerateHalftoneMask(half.get(), nullptr, &found, nullptr), "find halftones");
    if (dpi >= 250)
        mask = cleanup::Take(pixExpandReplicate(mask.get(), 2), "expand");
    PixPtr full = cleanup::Take(pixCreateTemplate(ink.get()), "expand");
    pixRasterop(full.get(), 0, 0, pixGetWidth(full.get()), pixGetHeight(full.get()), PIX_SRC, mask.get(), 0,
                0);
    PixPtr seed = cleanup::Take(pixCreateTemplate(ink.get()), "edge");
    pixSetOrClearBorder(seed.get(), 1, 1, 1, 1, PIX_SET);
    pixAnd(seed.get(), seed.get(), ink.get());
    PixPtr solid = cleanup::Take(pixOpenBrick(nullptr, ink.get(), 9, 9), "edge");
    pixAnd(seed.get(), seed.get(), solid.get());
    PixPtr edge = cleanup::Take(pixSeedfillBinary(nullptr, seed.get(), solid.get(), 8), "edge");
    // A halftone region that is all edge-joined solid dark is a border.
    PixPtr border = cleanup::Take(pixAnd(nullptr, full.get(), edge.get()), "edge");
    if (CountOn(border.get()) > CountOn(full.get()) / 2)
        return cleanup::Take(pixCreateTemplate(ink.get()), "edge");
    return full;
}

// Letter-sized shapes away from the edge.
long TextShapes(PIX* page, int dpi) {
    PixPtr ink = Dark(page);
    cleanup::BoxaPtr boxes = cleanup::Take(pixConnCompBB(ink.get(), 8), "count text");
    const int w = pixGetWidth(ink.get()), h = pixGetHeight(ink.get());
    const double mm = dpi / 25.4;
    long n = 0;
    for (int i = 0; i < boxaGetCount(boxes.get()); ++i) {
        l_int32 x, y, bw, bh;
        boxaGetBoxGeometry(boxes.get(), i, &x, &y, &bw, &bh);
        if (bh >= 0.7 * mm && bh <= 13 * mm && bw <= 25 * mm && x > 0 && y > 0 && x + bw < w && y + bh < h)
            ++n;
    }
    return n;
}

// The page scaled by `factor`, bilevel pages through grey, with no
// resolution tag, as a scan at another resolution might come.
PixPtr WithoutTag(PIX* page, double factor) {
    PixPtr out;
    if (pixGetDepth(page) == 1 && factor >= 1) {
        out = cleanup::Take(pixScaleBinary(page, float(factor), float(factor)), "scale a page");
    } else if (pixGetDepth(page) == 1) {
        PixPtr grey = cleanup::Take(pixScaleToGray(page, float(factor)), "scale a page");
        out = cleanup::Take(pixThresholdToBinary(grey.get(), 128), "scale a page");
    } else {
        out = cleanup::Take(pixScale(page, float(factor), float(factor)), "scale a page");
    }
    pixSetResolution(out.get(), 0, 0);
    return out;
}

const char* KindName(const cleanup::PageKind& k) {
    return k.depth == 1 ? "bilevel" : k.colour ? "colour" : "grey";
}
} // namespace

void AllPagesFigures(const QString& pagesDir, const QString& work, bool unpaper) {
    std::printf("\n== Every page: deskew at %zu known turns, pictures and text kept, speed\n",
                std::size(Turns));
    if (pagesDir.isEmpty()) {
        std::printf("skipped: no pages folder\n");
        return;
    }
    const QStringList names =
        QDir(pagesDir).entryList({"*.tif", "*.tiff", "*.jpg", "*.jpeg", "*.png"}, QDir::Files, QDir::Name);
    std::vector<double> errors, definedErrors, looseErrors;
    int cases = 0, unturned = 0, noTextTurned = 0, noTextCases = 0;
    double picBefore = 0, picAfter = 0;
    long textBefore = 0, textAfter = 0;
    struct Speed {
        double ours = 0, oursFile = 0, peer = 0;
        int pages = 0;
    };
    std::map<std::string, Speed> speed;
    ScriptedPrompts prompts;
    CleanupEngine engine(prompts);
    std::printf("%-24s %5s %8s %6s %8s %8s %9s %9s %10s\n", "page", "dpi", "own", "spread", "mean", "max",
                "picture", "text", "speed");
    // VANTREL_BENCH_PAGE narrows the run to the pages whose name holds it and
    // prints each turn's angle, to see why a case fails.
    const QString only = qEnvironmentVariable("VANTREL_BENCH_PAGE");
    // VANTREL_BENCH_SCALE (for example 0.5) runs every page scaled by it and
    // without its resolution tag: resolutions and tags the folder lacks.
    const double scale = qEnvironmentVariable("VANTREL_BENCH_SCALE").toDouble();
    for (const QString& name : names) {
        if (!only.isEmpty() && !name.contains(only))
            continue;
        const QString path = pagesDir + '/' + name;
        PixPtr decoded = ReadPix(path);
        if (scale > 0)
            decoded = WithoutTag(decoded.get(), scale);
        cleanup::PageKind kind;
        PixPtr straight = Working(decoded.get(), &kind);
        const int dpi = cleanup::EffectiveDpi(decoded.get());
        // Deskew at known turns.
        double spread = 0;
        const double own = TextDownThePage.contains(QFileInfo(name).completeBaseName())
                               ? std::nan("")
                               : ReferenceSkew(straight.get(), &spread);
        // Curled, warped or low resolution pages whose lines run at angles
        // that differ by more than this have no one skew to hit: they are
        // reported apart.
        const bool defined = spread <= SkewDefinedWithin;
        double sum = 0, worst = 0;
        CleanupSettings s;
        s.deskewMaxAngle = 8;
        for (double turn : Turns) {
            cleanup::Page page{Turned(straight.get(), turn), dpi};
            const double turnedBy = cleanup::Deskew(page, s);
            if (std::isnan(own)) {
                ++noTextCases;
                noTextTurned += turnedBy != 0;
                continue;
            }
            // The page's lines now run at own + turn; straightening turns by -(own + turn).
            const double err = std::fabs(turnedBy + own + turn);
            if (!only.isEmpty())
                std::printf("  turn %5.2f: turned by %7.3f, error %.3f expected %.3f  page's lines by the "
                            "engine %.3f\n",
                            turn, turnedBy, err, -(own + turn), -turnedBy - turn);
            errors.push_back(err);
            (defined ? definedErrors : looseErrors).push_back(err);
            sum += err;
            worst = std::max(worst, err);
            ++cases;
            unturned += err > 0.5;
        }
        // Pictures and text through the default cleanup of the straight page.
        PixPtr pictures = ReferencePictures(straight.get(), dpi);
        const long pictureArea = CountOn(pictures.get());
        PixPtr darkBefore = Dark(straight.get());
        pixAnd(darkBefore.get(), darkBefore.get(), pictures.get());
        cleanup::Page page{cleanup::Take(pixCopy(nullptr, straight.get()), "copy"), dpi};
        CleanupSettings noTurn;
        noTurn.deskewOn = false;
        cleanup::ProcessPage(page, noTurn);
        PixPtr darkAfter = Dark(page.pix.get());
        pixAnd(darkAfter.get(), darkAfter.get(), pictures.get());
        const long tb = TextShapes(straight.get(), dpi), ta = TextShapes(page.pix.get(), dpi);
        textBefore += tb;
        textAfter += ta;
        picBefore += CountOn(darkBefore.get());
        picAfter += CountOn(darkAfter.get());
        // Speed of the whole file against unpaper, processor time.
        // Both read and write the same uncompressed file, so that the
        // figures compare cleaning, not JPEG or TIFF coding.
        const QString pnm = work + "/page.pnm";
        WritePix(straight.get(), pnm, IFF_PNM);
        Stopwatch sw;
        engine.ProcessFile(pnm.toStdString(), (work + "/page-ours.pnm").toStdString());
        const double ours = sw.Elapsed().cpu;
        Stopwatch swFile;
        engine.ProcessFile(path.toStdString(),
                           (work + "/page-out." + QFileInfo(name).suffix()).toStdString());
        const double oursFile = swFile.Elapsed().cpu;
        double peer = 0;
        if (unpaper) {
            Times t;
            Run({"unpaper", "--overwrite", pnm.toStdString(), (work + "/page-out.pnm").toStdString()}, &t);
            peer = t.cpu;
        }
        Speed& sp = speed[KindName(kind)];
        sp.ours += ours;
        sp.oursFile += oursFile;
        sp.peer += peer;
        ++sp.pages;
        const std::string picture =
            pictureArea > 0 && CountOn(darkBefore.get()) > 0
                ? Fixed(100.0 * CountOn(darkAfter.get()) / CountOn(darkBefore.get()), 1) + "%"
                : "-";
        std::printf("%-24s %5d %8s %6s %8s %8s %9s %4ld/%-4ld %9s\n", qPrintable(name), dpi,
                    std::isnan(own) ? "no text" : Fixed(own, 2).c_str(),
                    std::isnan(own) ? "-" : Fixed(spread, 2).c_str(),
                    std::isnan(own) ? "-" : Fixed(sum / std::size(Turns), 3).c_str(),
                    std::isnan(own) ? "-" : Fixed(worst, 3).c_str(), picture.c_str(), ta, tb,
                    unpaper ? (Fixed(peer / ours, 1) + "x").c_str() : "-");
    }
    const double mean =
        errors.empty() ? 0 : std::accumulate(errors.begin(), errors.end(), 0.0) / errors.size();
    Figure("deskew cases with text lines", cases);
    Figure("deskew mean abs error (deg)", mean, 4, "target <= 0.05");
    Figure("deskew max abs error (deg)", errors.empty() ? 0 : *std::max_element(errors.begin(), errors.end()),
           4, "target <= 0.5");
    Figure("cases left more than 0.5 deg off", unturned, 0, "target 0");
    auto meanOf = [](const std::vector<double>& v) {
        return v.empty() ? 0.0 : std::accumulate(v.begin(), v.end(), 0.0) / v.size();
    };
    auto maxOf = [](const std::vector<double>& v) {
        return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end());
    };
    const std::string within = "page skew defined within " + Fixed(SkewDefinedWithin, 2) + " deg: ";
    Figure((within + "cases").c_str(), double(definedErrors.size()), 0);
    Figure("  their mean abs error (deg)", meanOf(definedErrors), 4);
    Figure("  their max abs error (deg)", maxOf(definedErrors), 4);
    Figure("pages whose lines disagree more: cases", double(looseErrors.size()), 0);
    Figure("  their mean abs error (deg)", meanOf(looseErrors), 4);
    Figure("  their max abs error (deg)", maxOf(looseErrors), 4);
    Figure("cases the reference finds no letter lines in, turned", noTextTurned, 0,
           (std::to_string(noTextCases) + " cases").c_str());
    Figure("dark share kept in pictures (%)", picBefore > 0 ? 100.0 * picAfter / picBefore : 100, 1,
           "target 100");
    Figure("text shapes kept (%)", textBefore > 0 ? 100.0 * textAfter / textBefore : 100, 1, "target 100");
    for (const auto& [kind, sp] : speed) {
        const std::string label = "ProcessFile per " + kind + " page, PNM (ms, cpu)";
        Figure(label.c_str(), 1000 * sp.ours / sp.pages, 1);
        const std::string fileLabel = "ProcessFile per " + kind + " page, own file (ms, cpu)";
        Figure(fileLabel.c_str(), 1000 * sp.oursFile / sp.pages, 1);
        if (unpaper) {
            const std::string ratio = "speed-up over unpaper, " + kind + " pages";
            Figure(ratio.c_str(), sp.peer / sp.ours, 1, "target >= 20");
            const std::string fileRatio = "  the same, ours from the page's own file";
            Figure(fileRatio.c_str(), sp.peer / sp.oursFile, 1);
        }
    }
}

} // namespace bench
