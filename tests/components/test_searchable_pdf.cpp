// The searchable PDF: words found by pdftotext where they are on the page,
// images kept in their own coding, a file qpdf accepts, written atomically.
#include "OcrPages.h"
#include "components/ocr/SearchablePdf.h"
#include "components/ocr/TessData.h"
#include "components/pagemaker/PageMaker.h"
#include "fixtures/Fixtures.h"
#include "platform/SystemError.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Found {
    QString text;
    QRectF box; // points, top left of the page as shown
};

// Runs a program and returns its standard output only. A crash is reported as exit code -1, which
// keeps it apart from an ordinary failure code.
QString Tool(const QString& program, const QStringList& args, int* exitCode = nullptr) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    if (exitCode)
        *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The words pdftotext finds on each page, with their boxes.
std::vector<std::vector<Found>> TextLayer(const QString& pdf) {
    // The dash sends the result to standard output, where Tool can read it, instead of to a file.
    const QString html = Tool("pdftotext", {"-bbox", pdf, "-"});
    std::vector<std::vector<Found>> pages;
    static const QRegularExpression page("<page ");
    static const QRegularExpression word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    // The piece before the first page tag is the document head and is dropped. A page without
    // words still adds an empty list, so the index in the result stays the index of the page.
    for (const QString& part : html.split(page).mid(1)) {
        std::vector<Found> words;
        for (auto m = word.globalMatch(part); m.hasNext();) {
            const auto w = m.next();
            words.push_back(
                {w.captured(5), QRectF(QPointF(w.captured(1).toDouble(), w.captured(2).toDouble()),
                                       QPointF(w.captured(3).toDouble(), w.captured(4).toDouble()))});
        }
        pages.push_back(words);
    }
    return pages;
}

// Every drawn word is in the layer, its box centred within 6 points of where
// it was drawn.
void ExpectWordsInPlace(const std::vector<OcrPages::Word>& drawn, const std::vector<Found>& layer) {
    // A drawn box is in pixels at OcrPages::Dpi, and a point is 1/72 inch, so Dpi pixels become 72
    // points.
    const double toPoints = 72.0 / OcrPages::Dpi;
    for (const auto& w : drawn) {
        const QPointF expected = QRectF(w.box).center() * toPoints;
        bool found = false;
        // The distances across and down must add up to less than 12 points, and the one down must
        // be below 6. A box off by 8 and 3 passes with a sum of 11, one off by 2 and 7 does not.
        for (const Found& f : layer)
            if (f.text == w.text && (f.box.center() - expected).manhattanLength() < 12 &&
                std::abs(f.box.center().y() - expected.y()) < 6)
                found = true;
        EXPECT_TRUE(found) << w.text.toStdString() << " near " << expected.x() << "," << expected.y();
    }
}

struct SearchablePdfTest : ::testing::Test {
    QTemporaryDir dir;
    // The data folder is set through a static call and outlives the test, so it is put back here;
    // otherwise the empty folder set in the last test would stay in force for tests that run
    // later.
    void TearDown() override { TessData::SetFolder({}); }
    std::string Path(const QString& name) { return fixtures::Native(dir.filePath(name)); }
};

TEST_F(SearchablePdfTest, WordsSitWhereTheyAreOnUprightAndTurnedPagesAndImagesKeepTheirCoding) {
    ASSERT_TRUE(TessData::Has("eng")) << "tesseract-ocr-eng is not installed";
    std::vector<OcrPages::Word> words;
    const QImage page = OcrPages::KnownWords(&words);
    PageMaker::WritePage(page, Path("upright.tif"), PageMaker::Format::TiffG4, OcrPages::Dpi);
    // Stored a quarter turn to the left, with the pending turn to the right
    // that sets it upright.
    PageMaker::WritePage(OcrPages::Turned(page, 270), Path("sideways.jpg"), PageMaker::Format::Jpeg,
                         OcrPages::Dpi, false);
    PageMaker::WritePage(OcrPages::Turned(page, 180), Path("upside.png"), PageMaker::Format::Png,
                         OcrPages::Dpi, false);
    // The third value is the turn still to be applied: 270 + 90 and 180 + 180 both make a full
    // circle. The record numbers skip 3, so they differ from the positions of the pages in the
    // PDF.
    const std::vector<RecordPage> pages = {
        {1, Path("upright.tif"), 0}, {2, Path("sideways.jpg"), 90}, {4, Path("upside.png"), 180}};
    const QString pdf = dir.filePath("out.pdf");
    std::vector<int> progress;
    SearchablePdf::Options options;
    options.threads = 2;
    // The last callback is asked whether to go on; returning true lets the export run to its end.
    const auto result = SearchablePdf::Export(
        pages, fixtures::Native(pdf), options,
        [&](int handled, const RecordPage&) { progress.push_back(handled); }, [] { return true; });
    EXPECT_EQ(result.written, 3);
    EXPECT_TRUE(result.skipped.empty());
    // Progress counts the pages handled, not record numbers, and rises in order although two
    // threads work.
    EXPECT_EQ(progress, (std::vector<int>{1, 2, 3}));

    int check = -1;
    const QString report = Tool("qpdf", {"--check", pdf}, &check);
    // qpdf exits with 0 only when it finds neither errors nor warnings.
    EXPECT_EQ(check, 0) << report.toStdString();

    const auto layer = TextLayer(pdf);
    // The loop below would pass without checking anything if the layer had no pages.
    ASSERT_EQ(layer.size(), 3u);
    for (const auto& p : layer)
        ExpectWordsInPlace(words, p);

    // The bilevel page is G4, the JPEG page is the file's own bytes.
    const QString list = Tool("pdfimages", {"-list", pdf});
    // The first two lines of the list are the column titles and the rule beneath them; after them
    // comes one row per image.
    const QStringList rows = list.split('\n', Qt::SkipEmptyParts).mid(2);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_TRUE(rows[0].contains("ccitt")) << rows[0].toStdString();
    EXPECT_TRUE(rows[1].contains("jpeg")) << rows[1].toStdString();
    // With -j a JPEG image is written out as it is stored. Limiting the run to page 2 makes it the
    // first image extracted, hence the number 000.
    Tool("pdfimages", {"-j", "-f", "2", "-l", "2", pdf, dir.filePath("img")});
    // Equal bytes prove that the picture was not encoded again, even though its page is turned.
    EXPECT_EQ(fixtures::ReadBytes(dir.filePath("img-000.jpg")),
              fixtures::ReadBytes(dir.filePath("sideways.jpg")));
}

TEST_F(SearchablePdfTest, UnreadablePagesAreLeftOutAndCancelOrMissingDataWriteNothing) {
    PageMaker::WritePage(OcrPages::Blank(OcrPages::Sheet::White), Path("blank.tif"),
                         PageMaker::Format::TiffG4, OcrPages::Dpi);
    fixtures::WriteBytes(dir.filePath("broken.tif"), "II*\0not a picture");
    const std::vector<RecordPage> pages = {{1, Path("broken.tif"), 0}, {2, Path("blank.tif"), 0}};
    const QString pdf = dir.filePath("out.pdf");

    // The progress and continue callbacks may be empty; the export then runs through without
    // asking.
    const auto result = SearchablePdf::Export(pages, fixtures::Native(pdf), {}, {}, {});
    EXPECT_EQ(result.written, 1);
    ASSERT_EQ(result.skipped.size(), 1u);
    // The skipped entry carries the record it belongs to, so a caller can name the page that was
    // left out.
    EXPECT_EQ(result.skipped[0].first.record, 1);
    int check = -1;
    Tool("qpdf", {"--check", pdf}, &check);
    EXPECT_EQ(check, 0);

    // A cancel leaves the earlier PDF as it was and no work file beside it.
    const QByteArray before = fixtures::ReadBytes(pdf);
    // Returning false asks for the cancel. The target already exists from the export above, so the
    // comparison below would notice a file that was replaced or cut short.
    const auto canceled = SearchablePdf::Export(pages, fixtures::Native(pdf), {}, {}, [] { return false; });
    EXPECT_TRUE(canceled.canceled);
    EXPECT_EQ(fixtures::ReadBytes(pdf), before);
    // The pattern needs a dot after out.pdf, so it matches names with something appended but not
    // the PDF itself.
    EXPECT_EQ(QDir(dir.path()).entryList({"out.pdf.*"}, QDir::Files), QStringList());

    QTemporaryDir empty;
    // An empty folder takes the place of the language data, so the export finds nothing to read
    // text with.
    TessData::SetFolder(fixtures::Native(empty.path()));
    EXPECT_FALSE(TessData::Has("eng"));
    // Missing language data stops the whole export with an error, unlike an unreadable page, which
    // is only skipped.
    EXPECT_THROW(SearchablePdf::Export(pages, Path("none.pdf"), {}, {}, {}), SystemError);
    EXPECT_FALSE(QFile::exists(dir.filePath("none.pdf")));
}

} // namespace
