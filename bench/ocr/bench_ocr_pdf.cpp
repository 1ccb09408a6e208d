// Searchable PDF of N real 300-dpi pages (100 by default) against the
// `tesseract` command run page by page to PDF and merged with `qpdf`: wall
// time and size, and their ratios, measured in one run.
//   bench_ocr_pdf [PAGES]
#include "OcrBench.h"
#include "components/ocr/SearchablePdf.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

// Times the export of the batch first, then the peer tools on the same files. Returns 1 if a scan
// is missing, the export falls short or a peer tool fails, so ratios are printed only when both
// sides did every page.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // atoi gives 0 for text that is no number, which is raised to 1 page.
    const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 100;
    // The bilevel 300-dpi scans of the shared pages, taken in turn.
    const QStringList names = {"baseline2.tif", "feyn.tif",     "witten.tif",     "pageseg1.tif",
                               "pageseg2.tif",  "pageseg4.tif", "scots-frag.tif", "ortiz-02.tif"};
    const QDir pages(ocrbench::PagesFolder());
    std::vector<RecordPage> batch;
    for (int i = 0; i < count; ++i) {
        // The ninth page is baseline2.tif again. At 100 pages the first four scans occur 13 times
        // and the others 12.
        const QString path = pages.filePath(names[i % names.size()]);
        // Checked while the batch is built, before any time is spent on recognition.
        if (!QFileInfo::exists(path)) {
            std::fprintf(stderr, "missing %s (set VANTREL_PAGES)\n", qPrintable(path));
            return 1;
        }
        batch.push_back({i + 1, path.toStdString(), 0});
    }
    QTemporaryDir work;

    const QString ours = work.filePath("ours.pdf");
    double t0 = ocrbench::Now();
    const auto result = SearchablePdf::Export(batch, ours.toStdString(), {}, {}, {});
    // Read before the result is checked, so the check is not charged to the export.
    const double oursTime = ocrbench::Now() - t0;
    if (result.written != count) {
        std::fprintf(stderr, "only %d of %d pages written\n", result.written, count);
        return 1;
    }

    // The clock starts afresh and covers one process start for each page as well as the merge.
    t0 = ocrbench::Now();
    QStringList parts;
    for (int i = 0; i < count; ++i) {
        // Given without an extension, because tesseract appends ".pdf" itself; the merge list adds
        // it back.
        const QString base = work.filePath(QString("peer%1").arg(i, 4, 10, QChar('0')));
        int rc = 0;
        ocrbench::Run("tesseract", {QString::fromStdString(batch[size_t(i)].path), base, "-l", "eng", "pdf"},
                      &rc);
        // Also catches the -1 that Run reports when the program could not be started.
        if (rc != 0) {
            std::fprintf(stderr, "tesseract failed on page %d\n", i + 1);
            return 1;
        }
        parts << base + ".pdf";
    }
    const QString peer = work.filePath("peer.pdf");
    int rc = 0;
    // "--empty" starts from a PDF without pages, and "--" ends the list of parts, which are in
    // page order.
    ocrbench::Run("qpdf", QStringList{"--empty", "--pages"} + parts + QStringList{"--", peer}, &rc);
    const double peerTime = ocrbench::Now() - t0;
    if (rc != 0) {
        std::fprintf(stderr, "qpdf could not merge the pages\n");
        return 1;
    }

    // Held as doubles so that the size ratio is not cut to a whole number.
    const double oursSize = double(QFileInfo(ours).size()), peerSize = double(QFileInfo(peer).size());
    std::printf("pages                     %d (300-dpi bilevel scans)\n", count);
    std::printf("vantrel pdf               %8.1f s  %10.0f bytes\n", oursTime, oursSize);
    std::printf("tesseract per page + qpdf %8.1f s  %10.0f bytes\n", peerTime, peerSize);
    std::printf("ratio time vantrel / peer = %.2f (target at most 1.0)\n", oursTime / peerTime);
    std::printf("ratio size vantrel / peer = %.2f (target at most 1.2)\n", oursSize / peerSize);
    return 0;
}
