/*
 * Checks what ShowCurrentRecord puts on the main window: the two image views, the panels, the
 * button captions, the title and what is enabled. Open writes an index and sets up the station by
 * hand, without the open command, and Show goes to another record; both end in ShowCurrentRecord.
 * The text of the zoom list is read during a display, so Zoom has to be called before it. View 0
 * is for the stored image and view 1 for the enhanced one, and default.bmp takes the place of a
 * picture that cannot be shown.
 */
#include "app/frmMain.h"
#include "components/imageview/ImageView.h"
#include "components/pagemaker/PageMaker.h"
#include "fixtures/Fixtures.h"
#include "platform/Clock.h"
#include "platform/Events.h"
#include "platform/ScriptedPrompts.h"
#include "review/Display.h"
#include "store/Station.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

// Failures show texts as texts.
[[maybe_unused]] static void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

using fixtures::Record;

namespace {

// A window on a station whose index lists pages in a temporary folder.
struct Display_ : ::testing::Test {
    // Declared first and so destroyed last: the folder is removed after the window and the station
    // are gone.
    QTemporaryDir dir;
    QString programFolder = dir.filePath("prog");
    ScriptedPrompts prompts;
    ScriptedEvents events;
    FakeClock clock;
    std::unique_ptr<Station> station;
    // Holds a reference to the station and is declared after it, so it is destroyed before it.
    std::unique_ptr<frmMain> window;
    // Both views belong to the window; these pointers are shortcuts and must not be deleted.
    ImageView* view0 = nullptr;
    ImageView* view1 = nullptr;

    void SetUp() override {
        QDir().mkpath(programFolder);
        QFile::copy(QString(VANTREL_DATA_DIR) + "/default.bmp", programFolder + "/default.bmp");
        station = std::make_unique<Station>(prompts, events, clock, programFolder,
                                            dir.filePath("registry.reg").toStdString());
        window = std::make_unique<frmMain>(*station);
        window->ForceClose = true;
        view0 = window->ImageView1[0];
        view1 = window->ImageView1[1];
        Zoom("Best Fit");
    }
    // The signals are blocked so that choosing a text does not start the window's own handlers. It
    // takes effect at the next ShowCurrentRecord, which the test calls itself.
    void Zoom(const QString& text) {
        QSignalBlocker block(window->Combo1);
        window->Combo1->setCurrentText(text);
    }
    QString Page(const QString& name) {
        PageMaker::PageSpec spec;
        spec.width = 200;
        spec.height = 300;
        spec.textLines = 3;
        const QString path = dir.filePath(name);
        PageMaker::WritePage(PageMaker::DrawPage(spec), fixtures::Native(path), PageMaker::Format::TiffG4);
        return path;
    }
    void Open(const std::vector<IndexRecord>& records, int shown = 1) {
        const QString idx = dir.filePath("job.idx");
        fixtures::WriteIndex(idx, records);
        // Has to come before the path is changed: LoadRecord writes back a held record, and one
        // left from the previous index would land in the new file.
        station->ClearRecordState(); // nothing held: a new index
        station->OpenIndexPath = idx;
        // Set by hand because the open command, which would normally count the records, is not
        // used here.
        station->RecordCount = int32_t(records.size());
        station->LoadRecord(shown);
        window->ShowCurrentRecord();
    }
    void Show(int n) {
        station->LoadRecord(n);
        window->ShowCurrentRecord();
    }
    QString Default() { return programFolder + "/default.bmp"; }
    QString Panel(int i) { return window->Panel[i]->text(); }
    // A record stores the path as bytes in the encoding of the file system, not as a QString.
    static QByteArray B(const QString& path) { return QFile::encodeName(path); }
};

} // namespace

TEST_F(Display_, ShowsThePageTurnedWithCaptionsAndStatus) {
    const QString p1 = Page("P1.TIF"), p2 = Page("P2.TIF"), e2 = Page("P2_E.TIF");
    // rotation, deleted, marked, enhanced
    Open({Record(B(p1), 0, 0, -1, 0), Record(B(p2), 270, -1, 0, -1, B(e2))});
    // Set after Open has already displayed record 1, so it applies from the first Show in the
    // loop.
    station->FixedImageMode = 1;

    struct {
        int record;
        int16_t rotation;
        bool deleted, marked, enhanced;
        QString file;
    } table[] = {
        {1, 1, false, true, false, p1}, {2, 270, true, false, true, p2}, {1, 1, false, true, false, p1}};
    for (const auto& row : table) {
        Show(row.record);
        const std::string at = "record " + std::to_string(row.record);
        EXPECT_EQ(window->windowTitle(), QString("Vantrel - job.idx - %1 of 2").arg(row.record)) << at;
        EXPECT_EQ(view0->FileName(), row.file) << at;
        EXPECT_TRUE(view0->isVisibleTo(window.get())) << at;
        EXPECT_EQ(view0->Rotation(), row.rotation) << at;
        EXPECT_EQ(view0->FitMode(), 1) << at;
        EXPECT_EQ(Panel(0), "File: " + row.file) << at;
        // The size on disk divided by 1024 with one decimal, so 1536 bytes would read 1.5 kbytes.
        EXPECT_EQ(Panel(1), QString("%1 kbytes").arg(QFileInfo(row.file).size() / 1024.0, 0, 'f', 1)) << at;
        EXPECT_EQ(window->Panel[2]->isVisibleTo(window.get()), row.deleted) << at;
        EXPECT_EQ(window->cmdDeleteFile->text(), row.deleted ? "Unde&lete File" : "De&lete File") << at;
        EXPECT_EQ(window->cmdMarkRedo->text(), row.marked ? "Un&mark File" : "&Mark File") << at;
        EXPECT_EQ(window->mcPrintEnhanced->isEnabled(), row.enhanced) << at;
        EXPECT_EQ(window->Command8->isEnabled(), row.enhanced) << at;
        EXPECT_TRUE(window->mcPrintImage->isEnabled()) << at;
        // View 1 shows the enhanced page in a fixed-image mode, turned and fitted like view 0.
        EXPECT_EQ(view1->isVisibleTo(window.get()), row.enhanced) << at;
        // Without an enhanced image view 1 is hidden and its file name does not matter, but its
        // rotation, fit and zoom are checked in either case.
        if (row.enhanced) {
            EXPECT_EQ(view1->FileName(), e2) << at;
        }
        EXPECT_EQ(view1->Rotation(), row.rotation) << at;
        EXPECT_EQ(view1->FitMode(), 1) << at;
        EXPECT_EQ(view1->Zoom(), 0) << at;
        EXPECT_TRUE(window->isEnabled()) << at;
    }
    EXPECT_EQ(station->ZoomCode, -1);
    EXPECT_EQ(events.BusyCalls, events.UnbusyCalls);
    EXPECT_TRUE(prompts.records.empty());
}

// The rows build on each other. A number sets the zoom and leaves the fit mode alone: 150 still
// has the 1 of the Best Fit chosen in SetUp, while 75 has the 0 left by the fit rows before it.
// The fit texts set the zoom to 0, and width and height share the code -2.
TEST_F(Display_, ZoomListTextDecidesZoomCodeAndBothViews) {
    const QString p1 = Page("P1.TIF"), e1 = Page("P1_E.TIF");
    Open({Record(B(p1), 90, 0, 0, -1, B(e1))});
    station->FixedImageMode = 2;
    const struct {
        const char* text;
        int32_t code;
        int16_t fit;  // expected FitMode of view 0 (and 1)
        int32_t zoom; // expected Zoom of both views (0 while fitted)
    } table[] = {{"150", 150, 1, 150},
                 {"Fit to Width", -2, 0, 0},
                 {"Fit to Height", -2, 0, 0},
                 {"75", 75, 0, 75},
                 {"Best Fit", -1, 1, 0}};
    for (const auto& row : table) {
        Zoom(row.text);
        window->ShowCurrentRecord();
        EXPECT_EQ(station->ZoomCode, row.code) << row.text;
        // The fixed image mode shows both pictures side by side in effect only if they agree, so
        // both views must have the same fit, zoom and rotation.
        for (ImageView* v : {view0, view1}) {
            EXPECT_EQ(v->FitMode(), row.fit) << row.text;
            EXPECT_EQ(v->Zoom(), row.zoom) << row.text;
            EXPECT_EQ(v->Rotation(), 90) << row.text;
        }
    }
}

TEST_F(Display_, NameOnDiskDifferingInLetterCaseShowsTheDefaultPicture) {
    const QString upper = Page("SCAN1.TIF");
    // A second file, so that the pattern with the question mark matches two names.
    Page("SCAN2.TIF");
    const QString lower = dir.filePath("scan1.tif");
    const QString pattern = dir.filePath("SCAN?.TIF");
    // Neither text is the exact name of a file. The record still counts as found, with the normal
    // panel text and printing enabled, but both views fall back to the default picture.
    for (const QString& stored : {lower, pattern}) {
        Open({Record(B(stored))});
        EXPECT_EQ(Panel(0), "File: " + stored);
        EXPECT_EQ(view0->FileName(), Default());
        EXPECT_EQ(view1->FileName(), Default());
        EXPECT_TRUE(window->mcPrintImage->isEnabled());
    }
    // The cross-check: the exact name of the same file does load.
    Open({Record(B(upper))});
    EXPECT_EQ(view0->FileName(), upper);
}

TEST_F(Display_, MissingImages) {
    const QString enhanced = Page("GONE_E.TIF");
    const QString gone = dir.filePath("GONE.TIF");
    QDir(dir.path()).mkdir("FOLDER.TIF");
    const QString folder = dir.filePath("FOLDER.TIF");
    // Both settings are made by hand beforehand, so that the checks below can tell a value that
    // was kept from one that the display set.
    view1->setVisible(false);
    window->mcPrintEnhanced->setEnabled(true);

    // Three ways to have no image: a missing file with an enhanced one beside it, a folder, and an
    // empty path.
    Open({Record(B(gone), 0, 0, 0, -1, B(enhanced)), Record(B(folder)), Record("")});
    EXPECT_EQ(Panel(0), "Only enhanced image found: " + enhanced);
    EXPECT_EQ(Panel(1), "N/A");
    EXPECT_EQ(Panel(2), "N/A");
    EXPECT_EQ(view0->FileName(), Default());
    EXPECT_EQ(view0->FitMode(), 1);
    // The enhanced page is loaded although the view stays hidden.
    EXPECT_EQ(view1->FileName(), enhanced);
    EXPECT_FALSE(view1->isVisibleTo(window.get())) << "view 1 keeps its visibility";
    EXPECT_FALSE(window->mcPrintImage->isEnabled());
    EXPECT_TRUE(window->mcPrintEnhanced->isEnabled());

    Show(2); // a folder named like an image is no image
    EXPECT_EQ(Panel(0), "File not found: " + folder);
    // Record 2 has no enhanced image, so the item that record 1 left enabled must be switched off.
    EXPECT_FALSE(window->mcPrintEnhanced->isEnabled());
    Show(3);
    EXPECT_EQ(Panel(0), "File not found: ");
    EXPECT_TRUE(window->isEnabled());
    EXPECT_TRUE(prompts.records.empty());
}

TEST_F(Display_, UndecodableFileShowsInvalidFormatAndTheDefaultPicture) {
    const QString bad = dir.filePath("BAD.TIF");
    // The bytes begin as a little-endian TIFF does, but there is no picture behind them, so the
    // failure comes from decoding and not from a missing file.
    fixtures::WriteBytes(bad, "II*\0 this is no picture");
    Open({Record(B(bad))});
    EXPECT_EQ(Panel(0), "Invalid file format.");
    EXPECT_EQ(view0->FileName(), Default());
    EXPECT_TRUE(window->isEnabled());
    EXPECT_TRUE(prompts.records.empty());

    // Without a file named exactly "default.bmp" the operator is told instead.
    QFile::rename(Default(), programFolder + "/Default.BMP");
    window->ShowCurrentRecord();
    ASSERT_EQ(prompts.records.size(), 1u);
    EXPECT_EQ(
        prompts.records[0].text,
        "There has been an error with the program.  The file 'Default.BMP' in this programs directory is "
        "unable to be found.  This file is not needed, however, I would rather get the image displayed to "
        "me then getting this stupid little message box everytime.");
    EXPECT_EQ(prompts.records[0].title, "Vantrel");
    EXPECT_TRUE(window->isEnabled());
    // The busy state is balanced even though both the page and the default picture failed.
    EXPECT_EQ(events.BusyCalls, events.UnbusyCalls);
}

TEST_F(Display_, RefreshDelayAndAutoStep) {
    const QString p1 = Page("P1.TIF");
    Open({Record(B(p1))});
    station->RefreshDelay = 3;
    events.Yields = 0;
    window->ShowCurrentRecord();
    // A delay of 3 gives four yields, one more than the number set.
    EXPECT_EQ(events.Yields, 4);
    EXPECT_EQ(window->windowTitle(), "Vantrel - job.idx - 1 of 1");

    station->StepForwardChecked = true;
    events.Yields = 0;
    window->ShowCurrentRecord();
    // The delay is still 3 here, but a display during auto step does not wait at all.
    EXPECT_EQ(events.Yields, 0);
    EXPECT_EQ(window->windowTitle(), "Vantrel - job.idx - 1 of 1 - AutoStep On");
}

TEST_F(Display_, WithoutAnIndexOnlyTheDefaultPictureIsLoaded) {
    // Hidden beforehand to show that loading the default picture does not bring the view back.
    view0->setVisible(false);
    window->ShowCurrentRecord();
    EXPECT_EQ(view0->FileName(), Default());
    EXPECT_FALSE(view0->isVisibleTo(window.get()));
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(events.Yields, 0);
}

// A file name that is not UTF-8 is found and shown like any other: the page
// is decoded from the very bytes the index holds.
TEST_F(Display_, ANameThatIsNotUtf8IsFoundAndShown) {
    // Kept as bytes, because the names below cannot all pass through a QString and come back
    // unchanged.
    const QByteArray folder = QFile::encodeName(dir.path());
    // Bytes that do not occur in UTF-8, a Latin-1 letter on its own, and valid letters followed by
    // a stray 0x80.
    const QList<QByteArray> names = {"/\xff\xfe.tif", "/caf\xe9 latin1.tif", "/\xc3\xa9t\xc3\xa9 \x80.tif"};
    std::vector<IndexRecord> records;
    for (const QByteArray& name : names) {
        const QString made = Page("made.tif");
        // The page is first written under a plain name and then renamed with the C function, which
        // takes the raw bytes as they are.
        ASSERT_EQ(::rename(QFile::encodeName(made).constData(), (folder + name).constData()), 0);
        records.push_back(Record(folder + name));
    }
    Open(records);
    for (int n = 1; n <= int(names.size()); ++n) {
        Show(n);
        const QByteArray raw = folder + names[n - 1];
        EXPECT_EQ(Panel(0), "File: " + QFile::decodeName(raw)) << n;
        EXPECT_TRUE(view0->HasImage()) << n;
        // The panel shows only a decoded form of the name. The page size, as Page draws it, shows
        // that the right file was really decoded.
        EXPECT_EQ(view0->PageSize(), QSize(200, 300)) << n;
        EXPECT_NE(Panel(1), "N/A") << n;
    }
    EXPECT_TRUE(prompts.records.empty());
    // Lets go of the last page before its file is removed.
    window->ImageView1[0]->CloseImage();
    for (const QByteArray& name : names) // Qt cannot remove a name that does not decode
        ::unlink((folder + name).constData());
}
