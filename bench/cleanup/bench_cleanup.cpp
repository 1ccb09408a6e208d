// Accuracy and speed of the cleanup engine, side by side with unpaper on the
// same pages in the same run: deskew accuracy, ProcessFile throughput,
// despeckle on salt noise, black border removal and cropping.
#include "AllPagesFigures.h"
#include "BenchFigures.h"
#include "BenchSupport.h"
#include "StepFigures.h"
#include "components/cleanup/CleanupEngine.h"
#include "components/cleanup/CleanupOps.h"
#include "platform/PageMemory.h"
#include "platform/ScriptedPrompts.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <allheaders.h>
#include <cmath>
#include <cstdio>
#include <numeric>

using namespace bench;

namespace {

// Both signs and no zero, so an answer of "no skew" counts as an error at each angle on a straight
// page. The largest is 4.9, which leaves 2.1 degrees of SearchRange for a page's own skew.
const double Angles[] = {-4.9, -3.7, -2.6, -1.5, -0.6, 0.25, 1.1, 2.2, 3.4, 4.8};
constexpr double SearchRange = 7.0; // test angles plus the pages' own skew

// Collects absolute errors in degrees, so that -0.1 and 0.1 average to 0.1 and do not cancel. A
// miss is counted in addition to its error, which the caller still has to add; with no errors,
// Mean and Max give 0.
struct ErrorStats {
    std::vector<double> errors;
    int misses = 0; // no angle given
    void Add(double e) { errors.push_back(std::fabs(e)); }
    double Mean() const {
        return errors.empty() ? 0 : std::accumulate(errors.begin(), errors.end(), 0.0) / errors.size();
    }
    double Max() const { return errors.empty() ? 0 : *std::max_element(errors.begin(), errors.end()); }
};

// The angle unpaper turned by, as the angle that straightens the page (degrees).
double UnpaperDeskew(const std::string& output, bool* found) {
    const auto at = output.find("rotation average:");
    *found = at != std::string::npos;
    // 17 is the length of the label searched for, so atof starts right behind it. The value is
    // taken as radians and its sign flipped: 0.035 becomes about -2.005 degrees. Without the label
    // the result is 0, as for a page left unturned.
    return *found ? -std::atof(output.c_str() + at + 17) * 180.0 / M_PI : 0.0;
}

// Turns each source page by each of the test angles and compares the measured straightening angle
// with the known one. Our measurements are taken inside the loop, while the unpaper commands are
// only queued there and run afterwards, so that they do not compete for the processor with the
// timed calls.
void DeskewAccuracy(const QString& pagesDir, const QString& work, bool unpaper) {
    std::printf("\n== Deskew accuracy: %zu angles per page in [-5, 5] degrees\n", std::size(Angles));
    struct Source {
        QString name;
        PixPtr page;     // null for generated pages, drawn at each angle
        double ownAngle; // the straightening angle of the page before turning
    };
    std::vector<Source> sources;
    for (const QString& path : BilevelPages(pagesDir)) {
        PixPtr page = ReadPix(path);
        // Reference for a real page: a fine search at full resolution.
        float ref = 0, conf = 0, end = 0;
        // Sweeps 7 degrees either way in steps of 0.2 without reducing the image, then narrows
        // down to 0.001 degree, a fiftieth of the 0.05 target for the mean error.
        pixFindSkewSweepAndSearchScorePivot(page.get(), &ref, &conf, &end, 1, 1, 0, 7, 0.2f, 0.001f,
                                            L_SHEAR_ABOUT_CENTER);
        sources.push_back({QFileInfo(path).fileName(), std::move(page), ref});
    }
    // Generated pages are drawn at the test angle itself, so they have no skew of their own to
    // allow for. A null page makes the loop below draw one, passing the position in sources, which
    // differs between the two.
    sources.push_back({"generated-1", nullptr, 0});
    sources.push_back({"generated-2", nullptr, 0});

    ErrorStats oursAll, peerAll;
    Times oursTime, peerTime;
    std::vector<std::vector<std::string>> commands;
    std::vector<double> truths;
    std::vector<size_t> sourceOf;
    std::vector<ErrorStats> oursBy(sources.size()), peerBy(sources.size());
    int n = 0;
    for (size_t si = 0; si < sources.size(); ++si) {
        Source& src = sources[si];
        for (double a : Angles) {
            PixPtr turned =
                src.page ? TurnedBilevel(src.page.get(), a) : GeneratedPage(int(si), a, false, true);
            // Turning by a uses up that much of the straightening angle: a page that needs 0.3 and
            // is turned by -1.5 then needs 1.8, and a measured 1.78 scores an error of 0.02.
            const double truth = src.ownAngle - a;
            Stopwatch sw;
            // The resolution estimate falls inside the timed span, while turning or drawing the
            // page does not.
            const double found =
                cleanup::MeasureSkew(turned.get(), SearchRange, cleanup::EffectiveDpi(turned.get()));
            const Times t = sw.Elapsed();
            oursTime.wall += t.wall;
            oursTime.cpu += t.cpu;
            // NaN means no angle was found. The full remaining skew is then charged as the error,
            // as if the answer had been 0, so giving up cannot improve the mean.
            if (std::isnan(found)) {
                ++oursAll.misses;
                oursAll.Add(truth);
                oursBy[si].Add(truth);
            } else {
                oursAll.Add(found - truth);
                oursBy[si].Add(found - truth);
            }
            if (unpaper) {
                const QString in = QString("%1/skew-%2.pbm").arg(work).arg(n);
                WritePix(turned.get(), in, IFF_PNM);
                // The other filters and alignments are switched off to leave deskewing as the work
                // compared. Input and output paths must stay the last two arguments, because the
                // clean-up after the run finds the files by that position.
                commands.push_back({"unpaper", "-vv", "--overwrite", "--interpolate", "nearest", "-dr",
                                    std::to_string(int(SearchRange)), "--no-blackfilter", "--no-noisefilter",
                                    "--no-blurfilter", "--no-grayfilter", "--no-mask-center",
                                    "--no-border-scan", "--no-border-align", in.toStdString(),
                                    QString("%1/skew-%2-out.pbm").arg(work).arg(n).toStdString()});
                truths.push_back(truth);
                sourceOf.push_back(si);
            }
            ++n;
        }
    }
    if (unpaper) {
        const std::vector<std::string> outputs = RunTwoAtATime(commands, &peerTime);
        // outputs, commands, truths and sourceOf share one index, so they must be filled together
        // and in the same order.
        for (size_t i = 0; i < outputs.size(); ++i) {
            bool found = false;
            const double angle = UnpaperDeskew(outputs[i], &found);
            if (!found)
                ++peerAll.misses;
            // A miss has angle 0 here and so adds the whole of truth, the same charge our own
            // misses get.
            peerAll.Add(angle - truths[i]);
            peerBy[sourceOf[i]].Add(angle - truths[i]);
            QFile::remove(QString::fromStdString(commands[i][commands[i].size() - 2]));
            QFile::remove(QString::fromStdString(commands[i].back()));
        }
    }
    std::printf("%-18s %10s %10s %12s %12s\n", "page", "mean err", "max err", "unpaper mean", "unpaper max");
    for (size_t si = 0; si < sources.size(); ++si)
        std::printf("%-18s %10.4f %10.4f %12s %12s\n", sources[si].name.toLocal8Bit().constData(),
                    oursBy[si].Mean(), oursBy[si].Max(), unpaper ? Fixed(peerBy[si].Mean(), 4).c_str() : "-",
                    unpaper ? Fixed(peerBy[si].Max(), 4).c_str() : "-");
    // The two generated pages alone give 20 cases, so n is not zero in the divisions below, even
    // without a pages folder.
    Figure("deskew cases", n);
    Figure("deskew mean abs error (deg)", oursAll.Mean(), 4, "target <= 0.05");
    Figure("deskew max abs error (deg)", oursAll.Max(), 4, "target <= 0.15");
    Figure("deskew cases without an angle", oursAll.misses);
    Figure("deskew time per page (ms, cpu)", 1000 * oursTime.cpu / n, 1);
    if (unpaper) {
        Figure("unpaper mean abs error (deg)", peerAll.Mean(), 4);
        Figure("unpaper max abs error (deg)", peerAll.Max(), 4);
        Figure("unpaper cases without rotation", peerAll.misses);
        Figure("unpaper deskew time per page (ms, cpu)", 1000 * peerTime.cpu / n, 1);
    }
}

// Times whole ProcessFile calls on the original files, with one engine serving every page, and
// averages three rounds per page. unpaper gets one run per page.
void Throughput(const QString& pagesDir, const QString& work, bool unpaper) {
    const std::vector<QString> pages = BilevelPages(pagesDir);
    std::printf("\n== Throughput: ProcessFile with the default settings on %zu bilevel pages\n",
                pages.size());
    if (pages.empty()) {
        std::printf("skipped: no bilevel pages in %s\n", qPrintable(pagesDir));
        return;
    }
    ScriptedPrompts prompts;
    CleanupEngine engine(prompts);
    constexpr int Rounds = 3;
    Times ours, peer;
    for (const QString& page : pages) {
        const std::string out = (work + "/out.tif").toStdString();
        Stopwatch sw;
        for (int r = 0; r < Rounds; ++r)
            engine.ProcessFile(page.toStdString(), out);
        const Times t = sw.Elapsed();
        // t spans all the rounds, so it is divided before it joins the total; 0.6 s over three
        // rounds adds 0.2 s for the page.
        ours.wall += t.wall / Rounds;
        ours.cpu += t.cpu / Rounds;
        if (unpaper) {
            const QString pbm = work + "/through.pbm";
            // The PBM copy is made outside both timings, so unpaper is not charged for the
            // conversion.
            WritePix(ReadPix(page).get(), pbm, IFF_PNM);
            Times p;
            Run({"unpaper", "--overwrite", pbm.toStdString(), (work + "/through-out.pbm").toStdString()}, &p);
            peer.wall += p.wall;
            peer.cpu += p.cpu;
            std::printf("%-18s ours %7.1f ms   unpaper %8.1f ms (cpu)\n",
                        qPrintable(QFileInfo(page).fileName()), 1000 * t.cpu / Rounds, 1000 * p.cpu);
        } else {
            std::printf("%-18s ours %7.1f ms (cpu)\n", qPrintable(QFileInfo(page).fileName()),
                        1000 * t.cpu / Rounds);
        }
    }
    const double count = double(pages.size());
    Figure("ProcessFile per page (ms, cpu)", 1000 * ours.cpu / count, 1);
    Figure("ProcessFile per page (ms, wall)", 1000 * ours.wall / count, 1);
    if (unpaper) {
        Figure("unpaper per page (ms, cpu)", 1000 * peer.cpu / count, 1);
        Figure("unpaper per page (ms, wall)", 1000 * peer.wall / count, 1);
        // A ratio of totals, not a mean of per-page ratios, so slow pages weigh more.
        Figure("speed-up over unpaper (cpu)", peer.cpu / ours.cpu, 1, "target >= 20");
        Figure("speed-up over unpaper (wall)", peer.wall / ours.wall, 1, "target >= 20");
    }
}

} // namespace

int main(int argc, char** argv) {
    // As vantrel and vantrel-batch run.
    page_memory::KeepFreedPagesForReuse();
    // Qt picks its platform when the application object is built, so this has to be set before it.
    // A value already in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    cleanup::RouteLeptonicaMessages();
    // The sections share this folder for scratch files, and it is deleted with its contents when
    // main returns.
    QTemporaryDir work;
    const QString pages = PagesFolder();
    // VANTREL_BENCH_NO_UNPAPER=1 leaves the peer out for a quick run.
    const bool unpaper = HaveProgram("unpaper") && qEnvironmentVariableIsEmpty("VANTREL_BENCH_NO_UNPAPER");
    std::printf("pages: %s\nunpaper: %s\n",
                pages.isEmpty() ? "absent (real-page figures skipped)" : qPrintable(pages),
                unpaper ? "found" : "absent (peer figures skipped)");
    // Sections may be named on the command line (pages, deskew, throughput, despeckle, border, and
    // steps, which only runs when named); all but steps by default.
    QStringList only = app.arguments().mid(1);
    // Sections run in the order below, whatever the order of the arguments, and an unknown name
    // selects nothing.
    auto wanted = [&only](const char* name) { return only.isEmpty() || only.contains(name); };
    Stopwatch total;
    if (wanted("pages"))
        AllPagesFigures(pages, work.path(), unpaper);
    // Asks the list directly, since wanted() is true for every name when no arguments are given.
    if (only.contains("steps")) // a breakdown for profiling, asked for by name
        StepFigures(pages, work.path(), unpaper);
    if (wanted("deskew"))
        DeskewAccuracy(pages, work.path(), unpaper);
    if (wanted("throughput"))
        Throughput(pages, work.path(), unpaper);
    if (wanted("despeckle"))
        DespeckleFigures(pages);
    if (wanted("border"))
        BorderFigures(pages);
    std::printf("\ntotal run time: %.1f s\n", total.Elapsed().wall);
    return 0;
}
