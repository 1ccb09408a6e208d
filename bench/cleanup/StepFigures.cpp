/*
 * Breaks the processor time of cleaning a page into steps and sets their sum against one unpaper
 * run on the same PNM copy. For each page, StepFigures writes the copy, calls TimedPass on it once
 * per round, prints the averages as a table row and adds them to the totals for the page's kind.
 * After the last page those totals become per-page figures. Times stay in seconds until they are
 * reported in milliseconds.
 */
#include "StepFigures.h"

#include "BenchFigures.h"
#include "BenchSupport.h"
#include "components/cleanup/CleanupOps.h"
#include "components/cleanup/PageFile.h"

#include <QDir>
#include <allheaders.h>
#include <array>
#include <cstdio>
#include <map>

namespace bench {

namespace {
// Steps comes last and so counts the real steps. A new step goes before it, with its name at the
// same place in StepNames.
enum Step { Read, Dpi, Deskew, Border, Despeckle, Write, Steps };
const char* const StepNames[Steps] = {"read", "resolution", "deskew", "border", "despeckle", "write"};

struct KindTimes {
    std::array<double, Steps> cpu{};
    double peer = 0;
    int pages = 0;
};

// One pass of ProcessFile's work on the default settings, with each step timed.
void TimedPass(const std::string& in, const std::string& out, std::array<double, Steps>& cpu,
               cleanup::PageKind* kind) {
    CleanupSettings s;
    Stopwatch sw;
    // Adds to cpu rather than setting it, so repeated passes pile up and the caller divides by the
    // rounds. The fresh Stopwatch limits each lap to the work since the one before.
    auto lap = [&](Step step) {
        cpu[step] += sw.Elapsed().cpu;
        sw = Stopwatch();
    };
    const cleanup::ImageFileInfo info = cleanup::InspectImageFile(in);
    cleanup::PageReader reader(in, info);
    cleanup::Page page{cleanup::ToWorkingDepth(reader.Next(), kind), 0};
    lap(Read);
    // page.dpi is 0 until here, so this must come before the page is handed to the later steps.
    page.dpi = cleanup::EffectiveDpi(cleanup::GreyOf(page));
    lap(Dpi);
    cleanup::Deskew(page, s);
    lap(Deskew);
    cleanup::RemoveBlackBorder(page, s);
    lap(Border);
    cleanup::Despeckle(page, s);
    lap(Despeckle);
    cleanup::AtomicImageWriter writer(out);
    PixPtr written = cleanup::ToOutputDepth(std::move(page.pix), *kind, s, page.dpi);
    writer.Add(written.get(), cleanup::OutputFormat(info.pageFormats[0], s), int(s.jpegQuality));
    writer.Commit();
    lap(Write);
}

const char* KindName(const cleanup::PageKind& k) {
    return k.depth == 1 ? "bilevel" : k.colour ? "colour" : "grey";
}
} // namespace

void StepFigures(const QString& pagesDir, const QString& work, bool unpaper) {
    std::printf("\n== Processor time of ProcessFile by step, PNM copies, default settings\n");
    if (pagesDir.isEmpty()) {
        std::printf("skipped: no pages folder\n");
        return;
    }
    // An unset or non-numeric variable reads as 0; the floor of 1 keeps the divisions by rounds
    // valid.
    const int rounds = std::max(1, qEnvironmentVariableIntValue("VANTREL_BENCH_ROUNDS"));
    const QString only = qEnvironmentVariable("VANTREL_BENCH_PAGE");
    const QStringList names =
        QDir(pagesDir).entryList({"*.tif", "*.tiff", "*.jpg", "*.jpeg", "*.png"}, QDir::Files, QDir::Name);
    std::map<std::string, KindTimes> kinds;
    std::printf("%-24s %-7s", "page", "kind");
    for (const char* step : StepNames)
        std::printf(" %10s", step);
    std::printf(" %10s %10s\n", "all (ms)", "unpaper");
    const std::string pnm = (work + "/steps.pnm").toStdString(),
                      out = (work + "/steps-out.pnm").toStdString();
    for (const QString& name : names) {
        if (!only.isEmpty() && !name.contains(only))
            continue;
        PixPtr decoded = ReadPix(pagesDir + '/' + name);
        cleanup::PageKind kind;
        PixPtr working = cleanup::ToWorkingDepth(decoded.get(), &kind);
        // The copy is made untimed and already at working depth, so the read step measures reading
        // PNM, not decoding a TIFF or JPEG.
        WritePix(working.get(), QString::fromStdString(pnm), IFF_PNM);
        std::array<double, Steps> cpu{};
        for (int r = 0; r < rounds; ++r)
            TimedPass(pnm, out, cpu, &kind);
        double peer = 0;
        if (unpaper) {
            Times t;
            // Runs once whatever the round count, which is why peer is not divided by rounds.
            Run({"unpaper", "--overwrite", pnm, (work + "/steps-peer.pnm").toStdString()}, &t);
            peer = t.cpu;
        }
        KindTimes& k = kinds[KindName(kind)];
        double all = 0;
        std::printf("%-24s %-7s", qPrintable(name), KindName(kind));
        for (int i = 0; i < Steps; ++i) {
            k.cpu[size_t(i)] += cpu[size_t(i)] / rounds;
            all += cpu[size_t(i)] / rounds;
            std::printf(" %10.1f", 1000 * cpu[size_t(i)] / rounds);
        }
        k.peer += peer;
        ++k.pages;
        std::printf(" %10.1f %10.1f\n", 1000 * all, 1000 * peer);
    }
    for (const auto& [kind, k] : kinds) {
        double all = 0;
        for (int i = 0; i < Steps; ++i) {
            const std::string label = kind + " page, " + StepNames[i] + " (ms, cpu)";
            Figure(label.c_str(), 1000 * k.cpu[size_t(i)] / k.pages, 1);
            all += k.cpu[size_t(i)];
        }
        Figure((kind + " page, all steps (ms, cpu)").c_str(), 1000 * all / k.pages, 1);
        if (unpaper) {
            Figure((kind + " page, unpaper (ms, cpu)").c_str(), 1000 * k.peer / k.pages, 1);
            // Both are sums over the same pages, so the page count cancels: 4 s against 0.5 s
            // gives 8.0.
            Figure((kind + " page, speed-up over unpaper").c_str(), k.peer / all, 1);
        }
    }
}

} // namespace bench
