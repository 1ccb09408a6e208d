// The recognition jobs as the operator runs them: the range dialog, the
// progress dialog with Cancel, the records they change and the files they write.
#include "components/OcrPages.h"
#include "components/ocr/TessData.h"
#include "components/pagemaker/PageMaker.h"
#include "jobs/BatchFixture.h"
#include "jobs/frmStatusDialog.h"
#include "recognize/RecognizeCommands.h"

#include <QDir>
#include <QProcess>
#include <QPushButton>

namespace {

using fixtures::Record;
using OcrPages::Sheet;

// Adds page files and the folder of the Tesseract data to the batch fixture. SetFolder is called
// without an object, so its setting outlives a test; TearDown clears it, or the empty folder of
// one test would reach the next.
struct RecognizeTest : BatchTest {
    void TearDown() override {
        TessData::SetFolder({});
        BatchTest::TearDown();
    }
    // Writes a page beside the index and gives its path as stored in a record.
    QByteArray Page(const QString& name, const QImage& page) {
        const QString path = dir.filePath(name);
        PageMaker::WritePage(page, fixtures::Native(path), PageMaker::Format::TiffG4, OcrPages::Dpi);
        return QFile::encodeName(path);
    }
    // The job may leave its last change in the record the station holds, so that record is stored
    // before the file is read. Without this the last element could be out of date.
    std::vector<IndexRecord> Records() {
        station->StoreHeldRecord();
        return fixtures::ReadIndex(index);
    }
};

TEST_F(RecognizeTest, FindBlankPagesMarksTheBlankOnesAndDeletesNothing) {
    Open({Record(Page("text.tif", OcrPages::Blank(Sheet::Text))),
          Record(Page("white.tif", OcrPages::Blank(Sheet::White))),
          Record(Page("holes.tif", OcrPages::Blank(Sheet::HolePunch)), 0, /*deleted*/ -1),
          Record(Page("line.tif", OcrPages::Blank(Sheet::OneLine))),
          Record(Page("specks.tif", OcrPages::Blank(Sheet::Specks)))});
    station->CurrentRecordNumber = 4;
    AcceptRange();
    Recognize::FindBlankPages(*station);
    // Records 2 and 5 make the two: the white sheet and the one with specks. The deleted record 3
    // stays unmarked, and a single line of text is enough to keep record 4 out.
    EXPECT_EQ(prompts.Texts().last(), "2 blank pages have been marked.");
    const auto records = Records();
    const int16_t marked[] = {0, -1, 0, 0, -1};
    const int16_t deleted[] = {0, 0, -1, 0, 0};
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].MarkedForRescan, marked[i]) << "record " << i + 1;
        EXPECT_EQ(records[i].Deleted, deleted[i]) << "record " << i + 1;
    }
    // The operator is back at the record he was looking at.
    EXPECT_EQ(station->CurrentRecordNumber, 4);
    EXPECT_EQ(station->JobsRunning, 0);
}

TEST_F(RecognizeTest, FindTurnedPagesSetsThePendingRotationWhereSure) {
    const QImage page = OcrPages::BodyText(21);
    // The expected value is the turn that brings the page upright: an image turned by 90 needs 270
    // more to reach 360, and one turned by 180 needs another 180.
    Open({Record(Page("right.tif", OcrPages::Turned(page, 90))),
          Record(Page("upright.tif", page), /*rotation set by mistake*/ 180),
          Record(Page("blank.tif", OcrPages::Blank(Sheet::White)), 90),
          Record(Page("upside.tif", OcrPages::Turned(page, 180)))});
    AcceptRange();
    Recognize::FindTurnedPages(*station);
    // The count is of records whose pending rotation changes. Record 2 holds an upright image, yet
    // it counts because its 180 is set back to 0; with records 1 and 4 that gives three.
    EXPECT_EQ(prompts.Texts().last(), "3 turned pages have been found; they will be turned on commit.");
    const auto records = Records();
    // The blank sheet keeps what the operator gave it.
    const int16_t rotation[] = {270, 0, 90, 180};
    for (size_t i = 0; i < records.size(); ++i)
        EXPECT_EQ(records[i].RotationDegrees, rotation[i]) << "record " << i + 1;
}

TEST_F(RecognizeTest, ExportSearchablePdfWritesTheRangeLeavingDeletedRecordsOutAndCancelWritesNothing) {
    std::vector<OcrPages::Word> words;
    const QImage page = OcrPages::KnownWords(&words);
    // The second image is turned by 270 and has 90 pending, together 360, so it must come out
    // upright like the first. The third record is deleted and leaves two pages.
    Open({Record(Page("a.tif", page)), Record(Page("b.tif", OcrPages::Turned(page, 270)), 90),
          Record(Page("c.tif", page), 0, -1)});
    const QString pdf = dir.filePath("job.pdf");
    AcceptRange();
    prompts.ChooseFile(pdf);
    Recognize::ExportSearchablePdf(*station);
    // The three prompts are the range dialog, the choice of the file and the closing message, in
    // that order.
    ASSERT_EQ(prompts.records.size(), 3u);
    EXPECT_EQ(prompts.records[1].kind, "SaveFile");
    EXPECT_EQ(prompts.records[1].proposed, dir.filePath("job.pdf"));
    EXPECT_EQ(prompts.Texts().last(),
              "The searchable PDF " + QDir::toNativeSeparators(pdf) + " has been written with 2 pages.");
    // Both qpdf and pdftotext have to be installed where the test runs. An exit code of 0 from the
    // check means that qpdf found neither errors nor warnings.
    QProcess qpdf;
    qpdf.start("qpdf", {"--check", pdf});
    qpdf.waitForFinished(60000);
    EXPECT_EQ(qpdf.exitCode(), 0) << qpdf.readAllStandardOutput().toStdString();
    QProcess text;
    text.start("pdftotext", {pdf, "-"});
    text.waitForFinished(60000);
    const QString found = QString::fromUtf8(text.readAllStandardOutput());
    // One hit for each exported page. The second hit also shows that the words of the turned page
    // are read in their normal order.
    EXPECT_EQ(found.count("Searchable text layer works"), 2) << found.toStdString();

    // Cancel on the progress dialog: the PDF of before stays as it was.
    const QByteArray before = fixtures::ReadBytes(pdf);
    prompts.Clear();
    AcceptRange();
    prompts.ChooseFile(pdf);
    // Cancel is pressed at each yield at which the progress dialog exists. The cast gives null
    // while there is none, so earlier yields do nothing.
    events.OnYield = [&](long) {
        if (auto* d = qobject_cast<frmStatusDialog*>(station->StatusDialog.data()))
            d->CancelButton->click();
    };
    Recognize::ExportSearchablePdf(*station);
    events.OnYield = nullptr;
    EXPECT_EQ(prompts.Texts().last(), "User canceled process.");
    // Compared byte by byte with the first export, so a cancelled run may not even truncate the
    // chosen file.
    EXPECT_EQ(fixtures::ReadBytes(pdf), before);
    EXPECT_EQ(station->JobsRunning, 0);
}

TEST_F(RecognizeTest, WithoutTesseractsDataTheNotAvailableMessageAndNoPdf) {
    Open({Record(Page("a.tif", OcrPages::Blank(Sheet::Text)))});
    QTemporaryDir empty;
    TessData::SetFolder(fixtures::Native(empty.path()));
    station->NotAvailableMessage = "This feature is not available in this version.";
    Recognize::ExportSearchablePdf(*station);
    // A single prompt means that the data is looked for before the range or the file is asked for.
    ASSERT_EQ(prompts.records.size(), 1u);
    for (const auto& r : prompts.records) {
        EXPECT_EQ(r.kind, "MessageBox");
        EXPECT_EQ(r.text, "This feature is not available in this version.");
        EXPECT_EQ(r.title, "Vantrel");
    }
    // The trailing star also catches a partly written file that carries a suffix after .pdf.
    EXPECT_EQ(QDir(dir.path()).entryList({"*.pdf*"}), QStringList());
}

} // namespace
