#include "Pages.h"
#include "components/imageview/ImageView.h"
#include "fixtures/Fixtures.h"
#include "platform/ScriptedPrompts.h"

#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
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
