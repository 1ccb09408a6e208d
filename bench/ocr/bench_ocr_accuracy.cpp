// Word accuracy of the PDF's text layer (read back with pdftotext) beside
// Tesseract's own text output, on the shared OCR pages and on generated
// pages of known words.
#include "OcrBench.h"
#include "components/ocr/SearchablePdf.h"
#include "components/pagemaker/PageMaker.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>

namespace {
// The texts printed on the two test pages of Tesseract's test data.
const char* const Phototest =
    "This is a lot of 12 point text to test the ocr code and see if it works on all types of file format. "
    "The quick brown dog jumped over the lazy fox. The quick brown dog jumped over the lazy fox. The quick "
    "brown dog jumped over the lazy fox. The quick brown dog jumped over the lazy fox.";
// Holds letters outside ASCII, so main converts it with fromUtf8.
const char* const Eurotext =
    "The (quick) [brown] {fox} jumps! Over the $43,456.78 <lazy> #90 dog & duck/goose, as 12.5% of E-mail "
    "from aspammer@website.com is spam. Der ,,schnelle\" braune Fuchs springt über den faulen Hund. Le "
    "renard brun «rapide» saute par-dessus le chien paresseux. La volpe marrone rapida salta sopra il cane "
    "pigro. El zorro marrón rápido salta sobre el perro perezoso. A raposa marrom rápida salta sobre o cão "
    "preguiçoso.";

// Plain ASCII words, so a lost match comes from recognition and not from a difference in encoding.
const char* const Vocabulary[] = {"harbour", "ledger",  "invoice", "meadow",  "quarterly", "receipt",
                                  "station", "lantern", "orbit",   "journal", "survey",    "delivery",
                                  "account", "balance", "archive", "bureau",  "customer",  "freight"};

// A 300-dpi page of known words in 11-point serif type; returns the text.
QString KnownPage(const QString& path, unsigned seed) {
    // A4 at 300 dpi: 210 mm is 2480 pixels and 297 mm is 3508.
    QImage page(2480, 3508, QImage::Format_Grayscale8);
    page.fill(255);
    QPainter p(&page);
    QFont font("DejaVu Serif");
    // 11 points at 300 dpi are 11 * 300 / 72 = 45.8 pixels. A pixel size keeps the type
    // independent of the screen resolution Qt assumes.
    font.setPixelSize(46);
    p.setFont(font);
    // The same seed gives the same words, so runs can be compared.
    QRandomGenerator rng(seed);
    QString text;
    for (int line = 0; line < 40; ++line) {
        QString l;
        for (int w = 0; w < 8; ++w)
            l += QString(Vocabulary[rng.bounded(int(std::size(Vocabulary)))]) + ' ';
        // Baselines run from 300 to 300 + 39 * 75 = 3225, which keeps all 40 lines on the
        // 3508-pixel page. At 8 words a line the page holds 320 words.
        p.drawText(250, 300 + line * 75, l);
        text += l + '\n';
    }
    // The painter must let go of the image before it is written.
    p.end();
    PageMaker::WritePage(page, path.toStdString(), PageMaker::Format::TiffG4, 300);
    return text;
}

// Exports the image to a one-page PDF, reads its text back, has Tesseract read the same image, and
// scores both against the reference. Each call reuses one.pdf in the work folder, so calls must
// not overlap.
void Measure(const QString& name, const QString& image, const QString& reference, QTemporaryDir& work) {
    const QString pdf = work.filePath("one.pdf");
    SearchablePdf::Export({{1, image.toStdString(), 0}}, pdf.toStdString(), {}, {}, {});
    // The "-" here and "stdout" below send the text to standard output, which is what Run returns.
    // A tool that cannot be started yields empty text and therefore scores 0 %.
    const QString layer = ocrbench::Run("pdftotext", {pdf, "-"});
    const QString own = ocrbench::Run("tesseract", {image, "stdout", "-l", "eng"});
    std::printf("%-22s vantrel text layer %6.1f %%   tesseract's own text %6.1f %%\n", qPrintable(name),
                100 * ocrbench::WordAccuracy(reference, layer), 100 * ocrbench::WordAccuracy(reference, own));
}
} // namespace

int main(int argc, char** argv) {
    // Has to outlive every KnownPage call, as drawing text needs a QGuiApplication.
    const auto app = ocrbench::OffscreenApp(argc, argv);
    QTemporaryDir work;
    const QString pages = ocrbench::PagesFolder();
    std::printf("word accuracy (share of the printed words found)\n");
    for (const auto& [file, text] :
         {std::pair{"phototest.tif", Phototest}, std::pair{"eurotext.tif", Eurotext}}) {
        // A shared page that is not there is passed over without a line of output.
        const QString path = pages + "/" + file;
        if (QFileInfo::exists(path))
            Measure(file, path, QString::fromUtf8(text), work);
    }
    // These pages are drawn here, so they are measured even without the shared folder.
    for (unsigned seed = 1; seed <= 3; ++seed) {
        const QString path = work.filePath(QString("known%1.tif").arg(seed));
        const QString text = KnownPage(path, seed);
        Measure(QString("generated page %1").arg(seed), path, text, work);
    }
    return 0;
}
