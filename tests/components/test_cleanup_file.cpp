// ProcessFile: what is kept on output, multi-page files, atomic replacement
// and the errors for bad input.
#include "CleanupPages.h"
#include "Oversized.h"
#include "components/cleanup/CleanupEngine.h"
#include "components/cleanup/CleanupOps.h"
#include "platform/ScriptedPrompts.h"
#include "platform/SystemError.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <allheaders.h>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace cleanuptest;
using Fmt = PageMaker::Format;

namespace {
// Runs CleanupEngine::ProcessFile on pages written into a temporary folder, then reads the results
// back through Leptonica and compares format, depth, resolution, skew or pixels with what is
// expected. Googletest builds a new fixture for each test, so the folder, the prompts and the
// settings given to the engine do not pass from one test to the next. Inside a test they are
// shared: settings stay in force until the next SetSettings, and file names are taken relative to
// the one folder.
class CleanupFile : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return dir.filePath(name); }
    std::string N(const QString& name) const { return Native(Path(name)); }
    QStringList Files() const { return QDir(dir.path()).entryList(QDir::Files, QDir::Name); }
    void Process(const QString& in, const QString& out) { engine.ProcessFile(N(in), N(out), false); }

    // Deletes the folder and what is in it when the fixture is destroyed.
    QTemporaryDir dir;
    ScriptedPrompts prompts;
    // Declared after prompts because members are built in declaration order and the constructor is
    // given prompts; destruction runs the other way, so the engine goes first.
    CleanupEngine engine{prompts};
};

// Tells the format from the leading bytes of the file, not from its name, so it works for names
// such as "g4.tif.FIX" and "out". A file that is not recognised gives IFF_UNKNOWN, which equals
// none of the formats expected here.
int FormatOf(const std::string& path) {
    l_int32 format = IFF_UNKNOWN;
    findFileFormat(path.c_str(), &format);
    return format;
}

// Counts the image directories in the TIFF, one for each page. tiffGetCount leaves the stream
// open, so it is closed here.
int TiffPages(const std::string& path) {
    FILE* fp = fopen(path.c_str(), "rb");
    l_int32 n = 0;
    tiffGetCount(fp, &n);
    fclose(fp);
    return n;
}
} // namespace

TEST_F(CleanupFile, KeepsFormatCompressionDepthAndResolution) {
    struct Case {
        // A bilevel page is expected back at depth 1 and a grey one at depth 8, so cleaning may
        // not quietly change the depth.
        const char* name;
        Fmt format;
        bool bilevel;
        int dpi;
        int depth;
    } cases[] = {
        {"g4.tif", Fmt::TiffG4, true, 200, 1},
        {"lzw.tif", Fmt::TiffLzw, false, 150, 8},
        {"raw.tif", Fmt::TiffUncompressed, true, 300, 1},
        {"grey.png", Fmt::Png, false, 150, 8},
        {"mono.png", Fmt::Png, true, 240, 1},
        {"page.jpg", Fmt::Jpeg, false, 150, 8},
        {"page.bmp", Fmt::Bmp, true, 150, 1},
        {"page.pbm", Fmt::Pnm, true, 150, 1},
    };
    for (const Case& c : cases) {
        // The output name ends in .FIX, which says nothing about the format; the engine has to
        // carry it over from the input.
        const QString in = Path(c.name), out = Path(QString(c.name) + ".FIX");
        PageMaker::WritePage(TextPage(c.dpi, 1.5, 15), Native(in), c.format, c.dpi, c.bilevel);
        // Taken before the engine runs, so that the last check of the loop can show the input byte
        // for byte as it was.
        const QByteArray original = Bytes(in);
        engine.ProcessFile(Native(in), Native(out), false);
        EXPECT_EQ(FormatOf(Native(out)), FormatOf(Native(in))) << c.name;
        PixPtr result = Read(out);
        ASSERT_TRUE(result) << c.name;
        EXPECT_EQ(pixGetDepth(result.get()), c.depth) << c.name;
        if (c.format != Fmt::Pnm) { // PNM holds no resolution
            EXPECT_EQ(pixGetXRes(result.get()), c.dpi) << c.name;
        }
        PixPtr ink = cleanup::InkMask(result.get());
        // The page is drawn with a skew of 1.5, ten times the tolerance, so a page copied without
        // being turned would fail.
        EXPECT_NEAR(cleanup::FindSkew(ink.get(), 5, c.dpi), 0, 0.15) << c.name << ": deskewed";
        EXPECT_EQ(Bytes(in), original) << c.name << ": the input is never changed";
    }
}

TEST_F(CleanupFile, ProcessesEveryPageOfAMultiPageTiff) {
    const std::string in = N("pages.tif");
    // Skews of different size and sign show that each page is measured by itself. Turning all
    // pages by the first one's 2.0 would leave the second, at -1.0, off by 3.0.
    const double skews[] = {2.0, -1.0, 3.0};
    for (int i = 0; i < 3; ++i) {
        PixPtr page = ToPix(TextPage(150, skews[i], 12, uint32_t(i + 1)), true, 150);
        // Mode "w" starts a new file and "a" adds a page to it, so the order of the pages is the
        // order of skews.
        ASSERT_EQ(pixWriteTiff(in.c_str(), page.get(), IFF_TIFF_G4, i == 0 ? "w" : "a"), 0);
    }
    Process("pages.tif", "pages.tif.FIX");
    const std::string out = N("pages.tif.FIX");
    // An assertion, since the loop below reads pages 0 to 2 by index.
    ASSERT_EQ(TiffPages(out), 3);
    EXPECT_EQ(FormatOf(out), IFF_TIFF_G4);
    for (int i = 0; i < 3; ++i) {
        PixPtr page = Read(Path("pages.tif.FIX"), i);
        ASSERT_TRUE(page);
        EXPECT_EQ(pixGetXRes(page.get()), 150);
        PixPtr ink = cleanup::InkMask(page.get());
        EXPECT_NEAR(cleanup::FindSkew(ink.get(), 5, 150), 0, 0.15) << "page " << i;
    }
}

TEST_F(CleanupFile, ReplacesAnOutputThatIsThereAndLeavesNoWorkFiles) {
    PageMaker::WritePage(TextPage(150, 1.0, 10), N("a.tif"), Fmt::TiffG4, 150);
    QFile old(Path("a.tif.FIX"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // Plain text, so finding TIFF G4 afterwards proves that the old content was replaced and not
    // left in place or added to.
    old.write("an older enhanced image");
    old.close();
    Process("a.tif", "a.tif.FIX");
    EXPECT_EQ(FormatOf(N("a.tif.FIX")), IFF_TIFF_G4);
    // The list is compared whole, so a work file listed beside the two names would fail the test.
    EXPECT_EQ(Files(), QStringList({"a.tif", "a.tif.FIX"}));
}

TEST_F(CleanupFile, BadInputRaisesAClearErrorAndLeavesNothingBehind) {
    PageMaker::WritePage(TextPage(150, 0, 5), N("good.png"), Fmt::Png, 150);
    PageMaker::WritePage(TextPage(150, 0, 5), N("good.tif"), Fmt::TiffG4, 150);
    // A valid image to build cases from: cut short for one, whole where only the output path is
    // wrong.
    const QByteArray png = Bytes(Path("good.png"));
    struct Case {
        const char* what;
        std::function<void(const QString&)> make; // writes the input
        const char* output;                       // a name in the folder, or a path of its own
        int number;
        const char* words;
    };
    // Makes a writer for fixed content. The inner lambda holds its own copy of b, because it is
    // called long after the argument is gone.
    auto bytes = [](QByteArray b) {
        return [b](const QString& path) {
            QFile f(path);
            // A failed ASSERT returns from this lambda only; the case that called it still goes
            // on.
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(b);
        };
    };
    // Each row breaks one thing. The first 120 bytes of the PNG keep its signature, so it is
    // recognised but cannot be decoded. The grey page claims 20000 x 20000 pixels, 400 million
    // bytes, yet only 64 follow: the answer must be "too large" and not a read error, so the size
    // has to be judged from the header. Output "in" resolves to the input's own path, and
    // "missing/out" lies in a folder that is never made.
    const Case cases[] = {
        {"missing", [](const QString&) {}, "out", ErrorNumber::FileNotFound, "file not found"},
        {"empty", bytes(""), "out", 4453, "the file is empty"},
        {"text", bytes("this is not an image at all, just words\n"), "out", 4453, "not an image"},
        {"truncated png", bytes(png.left(120)), "out", 4453, "cannot read image"},
        {"huge grey page", bytes("P5\n20000 20000\n255\n" + QByteArray(64, '\x80')), "out", 7, "too large"},
        {"a header claiming 30000 x 30000", bytes(oversized::Claiming(IFF_JFIF_JPEG, 30000, 30000)), "out", 7,
         "too large (30000 x 30000 pixels"},
        {"output is the input", bytes(png), "in", 75, "over the image it is made from"},
        {"no such folder", bytes(png), "missing/out", ErrorNumber::PathNotFound, "folder does not exist"},
    };
    for (const Case& c : cases) {
        // A new folder for each case, because every case uses the same input name and leftovers
        // would spoil the listing at the end.
        QTemporaryDir folder;
        const QString in = folder.filePath("in");
        c.make(in);
        const QByteArray before = Bytes(in);
        const QString out = folder.filePath(c.output);
        try {
            engine.ProcessFile(Native(in), Native(out), false);
            // Reached only if nothing was thrown. It records the failure without leaving the loop,
            // so the remaining cases still run.
            ADD_FAILURE() << c.what << ": no error";
        } catch (const SystemError& e) {
            EXPECT_EQ(e.number, c.number) << c.what << ": " << e.what();
            EXPECT_EQ(e.source, "CleanupLib.CleanupEngine") << c.what;
            // Looks for a part of the message only, so the text around it, such as a path, may
            // vary.
            EXPECT_NE(std::string(e.what()).find(c.words), std::string::npos) << c.what << ": " << e.what();
        }
        EXPECT_EQ(Bytes(in), before) << c.what;
        const QStringList left = QDir(folder.path()).entryList(QDir::Files);
        // Only the input may remain. In the "missing" case no input was written, so the folder has
        // to be empty.
        EXPECT_EQ(left, QFile::exists(in) ? QStringList{"in"} : QStringList{}) << c.what;
    }
}

TEST_F(CleanupFile, AReadOnlyFolderRefusesTheOutput) {
    // Permission bits do not stop root, so the refusal under test could not happen.
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    PageMaker::WritePage(TextPage(150, 0, 5), N("in.png"), Fmt::Png, 150);
    QDir().mkdir(Path("locked"));
    // Read and search permission without write: the folder can be entered and listed, but no file
    // can be created in it.
    QFile::setPermissions(Path("locked"), QFile::ReadOwner | QFile::ExeOwner);
    try {
        Process("in.png", "locked/out.png");
        ADD_FAILURE() << "no error";
    } catch (const SystemError& e) {
        EXPECT_EQ(e.number, ErrorNumber::PermissionDenied) << e.what();
    }
    EXPECT_TRUE(QDir(Path("locked")).entryList(QDir::Files).isEmpty());
    // Deleting entries in a folder needs write permission on it, so this is given back before the
    // fixture removes the tree.
    QFile::setPermissions(Path("locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(CleanupFile, ExtremePagesComeThroughUnharmed) {
    // Pages that give the measuring steps nothing to work with: a single pixel, all ink, no ink at
    // all, and a strip only three rows high.
    struct Case {
        const char* name;
        int w, h;
        int fill; // 0 black, 255 white
    } cases[] = {{"dot.png", 1, 1, 0},
                 {"black.png", 300, 400, 0},
                 {"white.png", 300, 400, 255},
                 {"wide.png", 2000, 3, 0}};
    for (const Case& c : cases) {
        QImage page(c.w, c.h, QImage::Format_Grayscale8);
        page.fill(c.fill);
        PageMaker::WritePage(page, N(c.name), Fmt::Png, 300, true);
        Process(c.name, QString(c.name) + ".FIX");
        PixPtr before = Read(Path(c.name)), after = Read(Path(QString(c.name) + ".FIX"));
        ASSERT_TRUE(after) << c.name;
        l_int32 same = 0;
        // Compares size, depth and pixels, so a page that was turned, cropped or converted does
        // not count as the same.
        pixEqual(before.get(), after.get(), &same);
        EXPECT_TRUE(same) << c.name;
    }
}

TEST_F(CleanupFile, AVeryLargeBilevelPageIsProcessed) {
    // At one bit a pixel this takes 50 million bytes, while the grey page of the same width and
    // height, refused as too large above, would take 400 million. New pixels are 0, which is white
    // at depth 1.
    PixPtr big(pixCreate(20000, 20000, 1));
    pixRasterop(big.get(), 9000, 9000, 2000, 40, PIX_SET, nullptr, 0, 0);
    pixSetResolution(big.get(), 300, 300);
    ASSERT_EQ(pixWriteTiff(N("big.tif").c_str(), big.get(), IFF_TIFF_G4, "w"), 0);
    // Frees the page before the engine loads its own copy, so that both are not in memory
    // together.
    big.reset();
    Process("big.tif", "big.tif.FIX");
    PixPtr after = Read(Path("big.tif.FIX"));
    ASSERT_TRUE(after);
    EXPECT_EQ(pixGetWidth(after.get()), 20000);
    EXPECT_EQ(pixGetHeight(after.get()), 20000);
    // All 80000 pixels of the bar must still be dark where they were drawn, so it was neither
    // moved nor removed as dirt or border.
    EXPECT_EQ(DarkIn(after.get(), 9000, 9000, 2000, 40), 2000 * 40);
}

TEST_F(CleanupFile, ConvertResizeAndResolutionChangeTheOutput) {
    PageMaker::WritePage(TextPage(200, 0, 10), N("in.tif"), Fmt::TiffG4, 200);
    PageMaker::WritePage(TextPage(200, 0, 10), N("colour.png"), Fmt::Png, 200, false);
    PixPtr grey = Read(Path("colour.png"));
    // Gives the grey page three equal colour channels at 32 bits and writes it over the same name,
    // so that the cases below have an input of colour depth.
    PixPtr colour(pixConvertTo32(grey.get()));
    pixSetResolution(colour.get(), 200, 200);
    ASSERT_EQ(pixWrite(N("colour.png").c_str(), colour.get(), IFF_PNG), 0);
    // The widths follow from 1653 pixels at 200 dpi. Changing the resolution to 100 dpi halves the
    // pixels, 826.5, and the page keeps its physical size; resizing to 150 percent gives 2479.5
    // and leaves the resolution at 200. Depth and format constrain each other: G4 holds one bit
    // only, so "to grey" is expected as LZW, and JPEG has no bilevel form, so a bilevel page comes
    // out at depth 8.
    struct Case {
        const char* what;
        const char* input;
        std::function<void(CleanupSettings&)> set;
        int format, depth, width, res;
    } cases[] = {
        {"to PNG", "in.tif",
         [](CleanupSettings& s) {
             s.convertOn = true;
             s.convertFormat = CleanupSettings::Png;
         },
         IFF_PNG, 1, 1653, 200},
        {"to JPEG", "in.tif",
         [](CleanupSettings& s) {
             s.convertOn = true;
             s.convertFormat = CleanupSettings::Jpeg;
         },
         IFF_JFIF_JPEG, 8, 1653, 200},
        {"to grey", "in.tif",
         [](CleanupSettings& s) {
             s.convertOn = true;
             s.convertDepth = CleanupSettings::Grey;
         },
         IFF_TIFF_LZW, 8, 1653, 200},
        {"colour to G4", "colour.png",
         [](CleanupSettings& s) {
             s.convertOn = true;
             s.convertFormat = CleanupSettings::TiffG4;
         },
         IFF_TIFF_G4, 1, 1653, 200},
        {"colour kept", "colour.png", [](CleanupSettings&) {}, IFF_PNG, 32, 1653, 200},
        {"binarised", "colour.png", [](CleanupSettings& s) { s.binarizeOn = true; }, IFF_PNG, 1, 1653, 200},
        {"100 dpi", "in.tif",
         [](CleanupSettings& s) {
             s.resolutionOn = true;
             s.resolutionDpi = 100;
         },
         IFF_TIFF_G4, 1, 827, 100},
        {"150 percent", "in.tif",
         [](CleanupSettings& s) {
             s.resizeOn = true;
             s.resizePercent = 150;
         },
         IFF_TIFF_G4, 1, 2480, 200},
    };
    for (const Case& c : cases) {
        // Starts from the defaults each time, so a case differs from them only in what its own
        // function sets.
        CleanupSettings s;
        c.set(s);
        engine.SetSettings(s);
        // Every case writes to the same name, so each output replaces the one before. The name has
        // no extension to hint at a format.
        Process(c.input, "out");
        EXPECT_EQ(FormatOf(N("out")), c.format) << c.what;
        PixPtr out = Read(Path("out"));
        ASSERT_TRUE(out) << c.what;
        EXPECT_EQ(pixGetDepth(out.get()), c.depth) << c.what;
        // Allows one pixel for rounding, as 826.5 and 2479.5 may go either way.
        EXPECT_NEAR(pixGetWidth(out.get()), c.width, 1) << c.what;
        EXPECT_EQ(pixGetXRes(out.get()), c.res) << c.what;
    }
}

TEST_F(CleanupFile, AManyPageTiffCannotBecomeASinglePageFormat) {
    const std::string in = N("two.tif");
    PixPtr page = ToPix(TextPage(150, 0, 5), true, 150);
    ASSERT_EQ(pixWriteTiff(in.c_str(), page.get(), IFF_TIFF_G4, "w"), 0);
    ASSERT_EQ(pixWriteTiff(in.c_str(), page.get(), IFF_TIFF_G4, "a"), 0);
    CleanupSettings s;
    s.convertOn = true;
    s.convertFormat = CleanupSettings::Jpeg;
    engine.SetSettings(s);
    EXPECT_THROW(Process("two.tif", "two.jpg"), SystemError);
    // The refusal must leave no two.jpg at all, not even one holding the first page.
    EXPECT_EQ(Files(), QStringList{"two.tif"});
}
