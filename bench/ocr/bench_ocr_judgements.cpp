// Blank pages and orientation on a generated batch made from real pages:
// every shared page in the four orientations, plus blank sheets (white,
// grey, specks, bleed-through, hole punch, scanner border) as JPEG and G4.
// Precision and recall, and the time a page takes, for each detector.
//   bench_ocr_judgements [--blanks]   (--blanks: blank pages only)
#include "OcrBench.h"
#include "components/OcrPages.h"
#include "components/ocr/BlankDetector.h"
#include "components/ocr/OrientationDetector.h"
#include "components/ocr/PageImage.h"
#include "components/pagemaker/PageMaker.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <allheaders.h>
#include <climits>
#include <cstdio>

namespace {
// One file of the batch with the answers expected of the detectors; a blank sheet keeps turn 0.
struct Page {
    std::string path;
    bool blank = false;
    int turn = 0; // that sets it upright
};

// The shared page turned clockwise, written in its own kind of coding.
std::string WriteTurned(const QString& source, int degrees, const QString& folder) {
    // An image Leptonica cannot read gives an empty path, and main then leaves that page out of
    // the batch.
    PIX* pix = pixRead(source.toUtf8().constData());
    if (!pix)
        return {};
    // The rotation is given in quarter turns clockwise, so 270 degrees is 3.
    PIX* turned = pixRotateOrth(pix, degrees / 90);
    // G4 codes one bit a pixel only, so pages with more depth go to JPEG at quality 90.
    const bool bilevel = pixGetDepth(turned) == 1;
    const std::string path = QDir(folder)
                                 .filePath(QString("%1.%2.%3")
                                               .arg(QFileInfo(source).completeBaseName())
                                               .arg(degrees)
                                               .arg(bilevel ? "tif" : "jpg"))
                                 .toStdString();
    if (bilevel)
        pixWrite(path.c_str(), turned, IFF_TIFF_G4);
    else
        pixWriteJpeg(path.c_str(), turned, 90, 0);
    // The rotation returns an image of its own even for 0 degrees, so both have to be released.
    pixDestroy(&turned);
    pixDestroy(&pix);
    return path;
}

// Precision is taken over the answers given, recall over the pages that deserved one. With 18
// right, 2 wrong and 24 positives it prints 90.0 % and 75.0 %. Where a divisor is 0 the share is
// shown as 100 %, so read it together with the counts beside it.
void Report(const char* what, int truePositives, int falsePositives, int positives, double seconds,
            int pages) {
    const int said = truePositives + falsePositives;
    std::printf("%-28s precision %6.1f %% (%d/%d)  recall %6.1f %% (%d/%d)  %6.0f ms a page\n", what,
                said ? 100.0 * truePositives / said : 100.0, truePositives, said,
                positives ? 100.0 * truePositives / positives : 100.0, truePositives, positives,
                1000 * seconds / pages);
}
} // namespace

int main(int argc, char** argv) {
    const auto app = ocrbench::OffscreenApp(argc, argv);
    QTemporaryDir work;
    std::vector<Page> batch;
    const QDir shared(ocrbench::PagesFolder());
    for (const QString& name : shared.entryList({"*.tif", "*.jpg", "*.png"}, QDir::Files, QDir::Name))
        for (int degrees : {0, 90, 180, 270}) {
            const std::string path = WriteTurned(shared.filePath(name), degrees, work.path());
            // A page turned by 90 needs 270 more to stand upright; the remainder turns 360 into 0
            // for the page left as it was.
            if (!path.empty())
                batch.push_back({path, false, (360 - degrees) % 360});
        }
    // Taken before the blank sheets are added, because their number is found by subtraction.
    const int textPages = int(batch.size());
    using OcrPages::Sheet;
    // Six kinds by four seeds by two codings make 48 sheets, less the 8 skipped below: 40.
    for (Sheet sheet :
         {Sheet::White, Sheet::Grey, Sheet::Specks, Sheet::BleedThrough, Sheet::HolePunch, Sheet::Border})
        for (unsigned seed = 1; seed <= 4; ++seed)
            for (bool bilevel : {false, true}) {
                // Grey and bleed-through are made of tones, which a black-and-white coding cannot
                // hold.
                if (bilevel && (sheet == Sheet::Grey || sheet == Sheet::BleedThrough))
                    continue;
                const QString path = work.filePath(
                    QString("blank-%1-%2.%3").arg(int(sheet)).arg(seed).arg(bilevel ? "tif" : "jpg"));
                PageMaker::WritePage(OcrPages::Blank(sheet, seed), path.toStdString(),
                                     bilevel ? PageMaker::Format::TiffG4 : PageMaker::Format::Jpeg,
                                     OcrPages::Dpi, bilevel);
                batch.push_back({path.toStdString(), true, 0});
            }
    const int blanks = int(batch.size()) - textPages;
    std::printf("batch: %d text pages (%d shared pages in four orientations), %d blank sheets\n", textPages,
                textPages / 4, blanks);

    int tp = 0, fp = 0;
    // How close the two kinds come: the most a blank sheet has, the least a text page has.
    int blankMarks = 0, textMarks = INT_MAX;
    // The maxima start at the bottom and the minima at the top so that the first page replaces
    // them. If no text page was found, INT_MAX and 1 are printed unchanged.
    double blankInk = 0, textInk = 1;
    double t0 = ocrbench::Now();
    for (const Page& p : batch) {
        // Loading the image is part of the time per page, here and in the orientation loop.
        PageImage image(p.path);
        const auto verdict = BlankDetector::Judge(image.Stored(), image.XRes());
        const bool blank = verdict.blank;
        // Gathered from the known kind of the page and not from the verdict, so the margin between
        // the kinds shows even when every verdict is right.
        if (p.blank) {
            blankMarks = std::max(blankMarks, verdict.marks);
            blankInk = std::max(blankInk, verdict.ink);
        } else {
            textMarks = std::min(textMarks, verdict.marks);
            textInk = std::min(textInk, verdict.ink);
        }
        // A blank sheet that is missed adds to neither count; it shows only as lower recall.
        if (blank && p.blank)
            ++tp;
        else if (blank) {
            ++fp;
            std::printf("  text page taken for blank: %s\n", p.path.c_str());
        }
    }
    Report("blank pages", tp, fp, blanks, ocrbench::Now() - t0, int(batch.size()));
    std::printf("  blank sheets: at most %d marks, %.5f ink; text pages: at least %d marks, %.5f ink\n",
                blankMarks, blankInk, textMarks, textInk);
    // Recognised only as the first argument.
    if (argc > 1 && QString(argv[1]) == "--blanks")
        return 0;

    for (const auto method :
         {OrientationDetector::Method::Tesseract, OrientationDetector::Method::Leptonica}) {
        // One detector serves the whole batch, and constructing it is not timed.
        OrientationDetector detector(method);
        int right = 0, wrong = 0, turnedRight = 0, turnedSaid = 0, turned = 0;
        t0 = ocrbench::Now();
        for (const Page& p : batch) {
            PageImage image(p.path);
            const auto g = detector.Detect(image.Stored(), image.XRes());
            // Counted before unsure answers are skipped, so that recall is taken over every page
            // that needs turning.
            turned += p.turn != 0 ? 1 : 0;
            if (!g.confident)
                continue;
            // A sure answer on a blank sheet counts as wrong unless it leaves it as it is.
            const bool correct = g.turn == p.turn;
            // An unsure page never gets here, so it lowers recall and leaves precision alone.
            correct ? ++right : ++wrong;
            // Where 90 was needed and 270 was said, turnedSaid rises but turnedRight does not, and
            // the difference is reported as a false positive. So is a turn given to an upright
            // page.
            if (g.turn != 0) {
                ++turnedSaid;
                turnedRight += correct ? 1 : 0;
            }
        }
        // Both reports come from the same pass, so they show the same time a page.
        const double seconds = ocrbench::Now() - t0;
        const char* name = method == OrientationDetector::Method::Tesseract ? "Tesseract" : "Leptonica";
        Report(qPrintable(QString("orientation %1, all pages").arg(name)), right, wrong, int(batch.size()),
               seconds, int(batch.size()));
        Report(qPrintable(QString("orientation %1, turned").arg(name)), turnedRight, turnedSaid - turnedRight,
               turned, seconds, int(batch.size()));
    }
    return 0;
}
