#include "Pages.h"
#include "components/imageview/ImageView.h"
#include "components/imageview/PrintPlacement.h"
#include "fixtures/Fixtures.h"
#include "platform/ScriptedPrompts.h"

#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <allheaders.h>
#include <gtest/gtest.h>

namespace {

// "page-1 ... image  W  H  gray  1  1 ..." rows of pdfimages -list.
QList<QSize> PdfImages(const QString& pdf) {
    QProcess p;
    p.start("pdfimages", {"-list", pdf});
    p.waitForFinished(30000);
    QList<QSize> out;
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split('\n');
    for (const QString& line : lines) {
        const QStringList f = line.simplified().split(' ');
        if (f.size() > 4 && f[2] == "image")
            out << QSize(f[3].toInt(), f[4].toInt());
    }
    return out;
}

// The "Title" line of pdfinfo.
QString PdfTitle(const QString& pdf) {
    QProcess p;
    p.start("pdfinfo", {pdf});
    p.waitForFinished(30000);
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n'))
        if (line.startsWith("Title:"))
            return line.mid(6).trimmed();
    return {};
}

// The box of dark pixels on the first page rendered at 36 dpi (half a point a pixel).
QRect DarkBox(const QString& pdf, const QString& folder) {
    QProcess p;
    p.start("pdftoppm", {"-r", "36", "-gray", "-singlefile", pdf, folder + "/render"});
    p.waitForFinished(30000);
    const QImage page(folder + "/render.pgm");
    QRect box;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 128)
                box |= QRect(x, y, 1, 1);
    return box;
}

struct Devices : ::testing::Test {
    QTemporaryDir dir;
    ScriptedPrompts prompts;
    ImageView view;
    QString page = dir.filePath("P0001.TIF");
    void SetUp() override {
        view.resize(400, 500);
        view.SetPrompts(&prompts);
        auto pix = pages::Marked(240, 320, 1, 100, 100);
        pages::Write(pix.get(), page, IFF_TIFF_G4);
        view.SetFileName("\"" + page + "\"");
    }
};
} // namespace

TEST_F(Devices, PrintsThePageAsShownToAPdf) {
    const QString pdf = dir.filePath("out.pdf");
    prompts.OnModal([](QDialog&) { return int(QDialog::Rejected); });
    EXPECT_FALSE(view.PrintSetup()); // cancelled
    prompts.OnModal([&](QDialog& d) {
        QPrinter* printer = static_cast<QPrintDialog&>(d).printer();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(view.PrintSetup());
    view.SetRotation(90);
    view.PrintImage();
    const QList<QSize> images = PdfImages(pdf);
    ASSERT_EQ(images.size(), 1);
    EXPECT_EQ(images[0], QSize(320, 240)); // turned, at full resolution, not resampled
}

TEST(PrintPlacement, FitsAPageWithoutResolutionCentredAndKeepsOneWithItsOwnSize) {
    const QRectF printable(0, 0, 1000, 1400);
    // pixels, resolution x and y -> where it lands (printer at 600 dpi)
    const struct {
        QSize pixels;
        int xres, yres;
        QRectF placed;
    } table[] = {
        {{200, 100}, 0, 0, {0, 450, 1000, 500}},      // wide: full width, centred in height
        {{100, 200}, 0, 0, {150, 0, 700, 1400}},      // tall: full height, centred in width
        {{50, 70}, 0, 300, {0, 0, 1000, 1400}},       // half a resolution is none
        {{300, 300}, 300, 300, {0, 0, 600, 600}},     // its own size from the top-left
        {{300, 150}, 300, 150, {0, 0, 600, 600}},     // unequal resolutions
        {{3000, 3000}, 300, 300, {0, 0, 1000, 1000}}, // too large: scaled down
    };
    for (const auto& row : table)
        EXPECT_EQ(PrintPlacement(row.pixels, row.xres, row.yres, printable, 600), row.placed)
            << row.pixels.width() << "x" << row.pixels.height() << " at " << row.xres << "/" << row.yres;
}

TEST_F(Devices, APageWithoutResolutionFillsThePaperAndTheJobIsNamedAfterTheFile) {
    const QString noRes = dir.filePath("WIDE PAGE.PNG");
    imaging::PixPtr black(pixCreate(400, 200, 1));
    pixSetAll(black.get());
    pixSetResolution(black.get(), 0, 0);
    pages::Write(black.get(), noRes, IFF_PNG);
    view.SetFileName("\"" + noRes + "\"");
    const QString pdf = dir.filePath("out.pdf");
    QRectF printable; // in points, from the paper's corner
    prompts.OnModal([&](QDialog& d) {
        QPrinter* printer = static_cast<QPrintDialog&>(d).printer();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        printer->setPageSize(QPageSize(QPageSize::A4));
        printer->setPageOrientation(QPageLayout::Portrait);
        printable = printer->pageLayout().paintRect(QPageLayout::Point);
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(view.PrintSetup());
    view.PrintImage();
    EXPECT_EQ(PdfTitle(pdf), "WIDE PAGE.PNG");
    // The full width of the printable area, twice as wide as high, centred.
    const QRect box = DarkBox(pdf, dir.path());
    const QRectF expected(printable.left() / 2, (printable.center().y() - printable.width() / 4) / 2,
                          printable.width() / 2, printable.width() / 4);
    EXPECT_NEAR(box.left(), expected.left(), 1.5);
    EXPECT_NEAR(box.right() + 1, expected.right(), 1.5);
    EXPECT_NEAR(box.top(), expected.top(), 1.5);
    EXPECT_NEAR(box.bottom() + 1, expected.bottom(), 1.5);
}

TEST_F(Devices, PrintsThroughACupsQueueWhenThereIsOne) {
    QProcess lp;
    lp.start("lpstat", {"-p", "PDF"});
    if (!lp.waitForFinished(5000) || lp.exitCode() != 0)
        GTEST_SKIP() << "no CUPS queue named PDF (scripts/test starts one)";
    // cups-pdf puts each job in the printing user's ~/PDF.
    const QString outDir = qEnvironmentVariable("VANTREL_CUPS_PDF_DIR", QDir::homePath() + "/PDF");
    const QStringList before = QDir(outDir).entryList({"*.pdf"}, QDir::Files);
    prompts.OnModal([](QDialog& d) {
        QPrinter* printer = static_cast<QPrintDialog&>(d).printer();
        printer->setOutputFormat(QPrinter::NativeFormat);
        printer->setPrinterName("PDF");
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(view.PrintSetup());
    view.PrintImage();
    QElapsedTimer t;
    t.start();
    QString made;
    while (made.isEmpty() && t.elapsed() < 60000) {
        for (const QString& f : QDir(outDir).entryList({"*.pdf"}, QDir::Files))
            if (!before.contains(f))
                made = QDir(outDir).filePath(f);
        QThread::msleep(200);
    }
    ASSERT_FALSE(made.isEmpty()) << "no PDF from the queue in " << outDir.toStdString();
    // cups-pdf names the file after the job, which is named after the image file.
    EXPECT_TRUE(QFileInfo(made).fileName().startsWith("P0001")) << made.toStdString();
    QThread::msleep(500); // the backend may still be closing the file
    EXPECT_FALSE(PdfImages(made).isEmpty());
}

TEST_F(Devices, ScanReplacesTheShownPageAndIsSavedInTheFilesFormat) {
    fixtures::UseSaneTestBackend();
    view.SetScannerDevice("nosuch:0"); // falls back to the first scanner there is
    view.SetScannerEnabled(1);
    ASSERT_EQ(view.ScannerEnabled(), 1);
    EXPECT_EQ(view.ScannerDevice().left(5), "test:");

    // A scan that is put aside by loading the file again changes nothing.
    const QByteArray original = [&] {
        QFile f(page);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    view.AcquireImage();
    view.SetFileName(page);
    view.SetRotation(1);
    view.SaveImage();
    QFile f(page);
    f.open(QIODevice::ReadOnly);
    EXPECT_EQ(f.readAll(), original);
    f.close();

    view.AcquireImage();
    const QSize scanned = view.PageSize();
    EXPECT_NE(scanned, QSize(240, 320));
    view.SaveImage();
    auto back = pages::Read(page);
    ASSERT_TRUE(back);
    EXPECT_EQ(QSize(pixGetWidth(back.get()), pixGetHeight(back.get())), scanned);
    EXPECT_EQ(pixGetDepth(back.get()), 1);
    EXPECT_EQ(pixGetXRes(back.get()), 100); // scanned at the page's own resolution
    l_int32 format = 0;
    findFileFormat(pages::Native(page).c_str(), &format);
    EXPECT_EQ(format, IFF_TIFF_G4);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1); // no work file left

    // The scanner choice goes through the prompts.
    prompts.OnModal([](QDialog& d) {
        auto* list = d.findChild<QListWidget*>("lstSources");
        list->setCurrentRow(list->count() - 1);
        return int(QDialog::Accepted);
    });
    view.SelectScanner();
    EXPECT_EQ(view.ScannerDevice().left(5), "test:");
}
