// Blank pages by their content and the orientation of turned pages.
#include "OcrPages.h"
#include "components/ocr/BlankDetector.h"
#include "components/ocr/OrientationDetector.h"
#include "components/ocr/PageImage.h"
#include "components/ocr/TessData.h"
#include "components/pagemaker/PageMaker.h"
#include "fixtures/Fixtures.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using OcrPages::Sheet;

// Gives each test its own folder, in which pages go through a real file before they are judged.
struct PageJudgementTest : ::testing::Test {
    QTemporaryDir dir;
    // Written and read back as the batch would hold the page.
    PageImage Stored(const QImage& page, const QString& name, PageMaker::Format format, bool bilevel) {
        const std::string path = fixtures::Native(dir.filePath(name));
        // Going through the file lets the detectors see what the format does to a page, such as
        // the noise of JPEG or the pure black and white of G4.
        PageMaker::WritePage(page, path, format, OcrPages::Dpi, bilevel);
        return PageImage(path);
    }
};

TEST_F(PageJudgementTest, BlankSheetsAreBlankAndPagesWithContentAreNot) {
    const struct {
        Sheet sheet;
        bool blank;
    } table[] = {{Sheet::White, true},        {Sheet::Grey, true},      {Sheet::Specks, true},
                 {Sheet::BleedThrough, true}, {Sheet::HolePunch, true}, {Sheet::Border, true},
                 {Sheet::OneLine, false},     {Sheet::Text, false}};
    for (const auto& row : table) {
        const QImage page = OcrPages::Blank(row.sheet);
        // Grey and colour scans come as JPEG, bilevel ones as G4.
        for (const bool bilevel : {false, true}) {
            if (bilevel && (row.sheet == Sheet::Grey || row.sheet == Sheet::BleedThrough))
                continue; // a threshold would make these black or white, not sheets of their kind
            const PageImage image =
                Stored(page, QString("p.%1").arg(bilevel ? "tif" : "jpg"),
                       bilevel ? PageMaker::Format::TiffG4 : PageMaker::Format::Jpeg, bilevel);
            // The resolution goes along with the pixels, as read back from the stored file.
            const auto v = BlankDetector::Judge(image.Stored(), image.XRes());
            EXPECT_EQ(v.blank, row.blank)
                << OcrPages::Name(row.sheet) << (bilevel ? " (G4)" : " (JPEG)") << ": marks " << v.marks
                << ", ink " << v.ink << ", paper " << v.paper;
        }
    }
}

TEST_F(PageJudgementTest, TurnedPagesGetTheTurnThatSetsThemUpright) {
    ASSERT_TRUE(TessData::HasOsd()) << "tesseract-ocr-osd is not installed";
    const QImage page = OcrPages::BodyText(11);
    // Both methods must meet the same expectations, so either can stand in for the other on a page
    // of body text.
    for (const auto method :
         {OrientationDetector::Method::Tesseract, OrientationDetector::Method::Leptonica}) {
        OrientationDetector detector(method);
        for (const int stored : {0, 90, 180, 270}) {
            // Each pass writes over the same file, and the page is read back before it is judged.
            const PageImage image =
                Stored(OcrPages::Turned(page, stored), "turned.tif", PageMaker::Format::TiffG4, true);
            const auto guess = detector.Detect(image.Stored(), image.XRes());
            EXPECT_TRUE(guess.confident)
                << int(method) << " stored " << stored << " conf " << guess.confidence;
            // The expected turn completes the circle: a page stored at 90 needs 270, and the
            // modulo turns the 360 of an upright page into 0.
            EXPECT_EQ(guess.turn, (360 - stored) % 360) << int(method) << " stored " << stored;
        }
    }
    // A blank sheet has no direction to be sure of.
    OrientationDetector detector;
    const PageImage blank =
        Stored(OcrPages::Blank(Sheet::White), "blank.tif", PageMaker::Format::TiffG4, true);
    // Only the confidence is checked; which turn is guessed for a blank sheet is left open.
    EXPECT_FALSE(detector.Detect(blank.Stored(), blank.XRes()).confident);
}

} // namespace
