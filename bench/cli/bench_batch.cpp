// vantrel-batch timed end to end, as a bureau runs it, with ratios from one run:
//   enhance --jobs 2 against --jobs 1 over real 300-dpi pages (../shared/pages,
//   repeated to PAGES), with the curve expected on more cores from the two;
//   commit --jobs 2 against --jobs 1 over 1,000 A4 G4 pages to be turned;
//   one `vantrel-batch clean` process per page against one unpaper process per
//   page, both on the same PNM file, by kind of page (bilevel, grey, colour).
// Usage: bench_batch [PAGES (200)] [RUNS_PER_PAGE (1)] [PAGES_DIR (../shared/pages of the source)]
#include "common/BenchIndex.h"
#include "common/BenchPages.h"
#include "store/IndexRecord.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <allheaders.h>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>
#include <vector>

namespace {

// Processor seconds (user + system) of the children reaped so far.
double ChildrenCpu() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double Run(const QString& program, const QStringList& args) {
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "%s %s failed: %s\n", qPrintable(program), qPrintable(args.join(' ')),
                     p.readAllStandardError().constData());
        std::exit(1);
    }
    return t.elapsed() / 1000.0;
}

// Files under `dir` named after `sources`, repeated to `count`, and an index of them.
QStringList Repeat(const QStringList& sources, int count, const QString& dir) {
    QStringList files;
    for (int i = 0; i < count; ++i) {
        const QString path = dir + QString("/P%1.TIF").arg(i + 1, 4, 10, QChar('0'));
        QFile::remove(path);
        QFile::copy(sources[i % sources.size()], path);
        files << path;
    }
    return files;
}

void WriteIndex(const QString& index, const QStringList& files, int16_t rotation) {
    std::vector<IndexRecord> records;
    for (const QString& f : files) {
        IndexRecord r;
        r.SetImagePath(QFile::encodeName(f));
        r.RotationDegrees = rotation;
        records.push_back(r);
    }
    WriteIndexFile(index, records);
}

// Wall and processor seconds of one process per page, for each tool.
struct PerPage {
    double wall = 0, cpu = 0;
    void Add(const QString& program, const QStringList& args) {
        const double before = ChildrenCpu();
        wall += Run(program, args);
        cpu += ChildrenCpu() - before;
    }
};

// The pages of each kind found in the page folder, told by their depth as
// read, since a JPEG's name does not say whether it is grey or colour.
struct Kind {
    const char* name;
    int depth;
    std::vector<const char*> candidates;
};

void Ratio(const char* what, double one, double two, int pages) {
    std::printf("%-36s 1 worker %7.1f s (%5.1f pages/s)   2 workers %7.1f s (%5.1f pages/s)   ratio %.2fx\n",
                what, one, pages / one, two, pages / two, one / two);
}

// Workers against one worker: enhance over real pages, commit over drawn ones.
void WorkersAgainstOne(int pages, const QString& pagesDir, const QTemporaryDir& work) {
    // The real 300-dpi bilevel pages.
    QStringList real;
    for (const char* name :
         {"feyn.tif", "pageseg1.tif", "pageseg2.tif", "pageseg4.tif", "baseline2.tif", "scots-frag.tif"})
        if (QFile::exists(pagesDir + "/" + name))
            real << pagesDir + "/" + name;
    if (real.isEmpty()) {
        std::fprintf(stderr, "no pages in %s\n", qPrintable(pagesDir));
        std::exit(1);
    }
    const QString enhanceDir = work.filePath("enhance"), index = enhanceDir + "/batch.idx";
    QDir().mkpath(enhanceDir);
    const QStringList files = Repeat(real, pages, enhanceDir);
    double t[3] = {};
    for (int jobs : {1, 2}) {
        WriteIndex(index, files, 0);
        t[jobs] = Run(VANTREL_BATCH, {"enhance", index, "--jobs", QString::number(jobs)});
    }
    Ratio("enhance, real 300-dpi pages", t[1], t[2], pages);
    // Amdahl's law from the two runs: the share that ran in parallel, and what more cores give.
    const double parallel = std::clamp(2.0 * (1.0 - t[2] / t[1]), 0.0, 1.0);
    std::printf("  parallel share %.2f; expected speed-up on 4 / 8 / 16 cores: %.1fx / %.1fx / %.1fx\n",
                parallel, 1 / ((1 - parallel) + parallel / 4), 1 / ((1 - parallel) + parallel / 8),
                1 / ((1 - parallel) + parallel / 16));

    // 1,000 turned G4 pages.
    const QString commitDir = work.filePath("commit"), commitIndex = commitDir + "/commit.idx";
    QDir().mkpath(commitDir);
    QStringList drawn;
    for (int i = 1; i <= 4; ++i) {
        drawn << work.filePath(QString("drawn%1.tif").arg(i));
        bench::WriteA4Page(drawn.last(), i);
    }
    const int turned = 1000;
    for (int jobs : {1, 2}) {
        WriteIndex(commitIndex, Repeat(drawn, turned, commitDir), 90);
        t[jobs] = Run(VANTREL_BATCH, {"commit", commitIndex, "--jobs", QString::number(jobs)});
    }
    Ratio("commit, turned A4 G4 pages", t[1], t[2], turned);
}

void ProcessPerPage(int runsPerPage, const QString& pagesDir, const QTemporaryDir& work) {
    // One process per page, as a bureau's script runs either tool, both on the
    // same PNM file, since unpaper reads nothing else.
    const Kind kinds[] = {
        {"bilevel", 1, {"feyn.tif", "pageseg1.tif"}},
        {"grey", 8, {"lighttext.jpg", "w91frag.jpg", "brightness_problem.jpg"}},
        {"colour", 32, {"cavalerie.29.jpg", "1555.007.jpg", "black_border_problem.jpg"}},
    };
    for (const Kind& kind : kinds) {
        PerPage ours, peer;
        QStringList used;
        for (const char* name : kind.candidates) {
            const QString page = pagesDir + "/" + name;
            PIX* pix = QFile::exists(page) ? pixRead(QFile::encodeName(page).constData()) : nullptr;
            if (!pix || pixGetDepth(pix) != kind.depth || pixGetColormap(pix)) {
                pixDestroy(&pix);
                continue;
            }
            const QString pnm = work.filePath(QString("page-%1.pnm").arg(used.size()));
            pixWrite(QFile::encodeName(pnm).constData(), pix, IFF_PNM);
            pixDestroy(&pix);
            used << name;
            for (int run = 0; run < runsPerPage; ++run) {
                ours.Add(VANTREL_BATCH, {"clean", pnm, work.filePath("out.pnm")});
                peer.Add("unpaper", {"--overwrite", pnm, work.filePath("unpaper.pnm")});
            }
        }
        if (used.isEmpty()) {
            std::printf("one process per page, %-8s no such page in %s\n", kind.name, qPrintable(pagesDir));
            continue;
        }
        const int runs = used.size() * runsPerPage;
        std::printf("one process per page, %-8s vantrel-batch %.3f s/page (cpu %.3f)   unpaper %.3f s/page "
                    "(cpu %.3f)   ratio %.1fx wall, %.1fx cpu (unpaper / vantrel-batch)   [%s]\n",
                    kind.name, ours.wall / runs, ours.cpu / runs, peer.wall / runs, peer.cpu / runs,
                    peer.wall / ours.wall, peer.cpu / ours.cpu, qPrintable(used.join(", ")));
    }
}

} // namespace

int main(int argc, char** argv) {
    // The drawn pages need fonts; no display is needed for them.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int pages = argc > 1 ? std::atoi(argv[1]) : 200;
    const int runsPerPage = std::max(1, argc > 2 ? std::atoi(argv[2]) : 1);
    const QString pagesDir = argc > 3 ? argv[3] : PAGES_DIR;
    QTemporaryDir work;

    // PAGES 0 times the processes per page alone.
    if (pages > 0)
        WorkersAgainstOne(pages, pagesDir, work);
    ProcessPerPage(runsPerPage, pagesDir, work);
    return 0;
}
