/*
 * Writes small marked pictures into a temporary folder, turns them in place by quarter turns and
 * reads them back to check what survived. A turn must move the pixels and swap the two
 * resolutions, yet keep format, depth and compression. Where a turn fails, the tests expect an
 * error number, an untouched file and no work file beside it. The first tests call the saving
 * function directly; later ones load a file into the view, set a rotation and save from there,
 * which adds the question of whether the picture in memory still matches the file.
 */
#include "Pages.h"
#include "components/imageview/ImageSaver.h"
#include "components/imageview/ImageView.h"
#include "components/imageview/JpegTurn.h"
#include "platform/SystemError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <allheaders.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The test framework builds a new fixture for each test, so the folder starts empty. The checks
// that count the files left in it rely on that.
struct Saver_ : ::testing::Test {
    QTemporaryDir dir;
    QByteArray Bytes(const QString& path) {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    std::vector<uint8_t> Vec(const QString& path) {
        const QByteArray b = Bytes(path);
        return {b.begin(), b.end()};
    }
    // Turns the outcome into a number that can be compared: 0 for success, otherwise the number
    // carried by the SystemError. An exception of another type is not caught and fails the test.
    int ErrorOf(const QString& path, int turns) {
        try {
            imageview::SaveTurned(pages::Native(path), turns);
        } catch (const SystemError& e) {
            return e.number;
        }
        return 0;
    }
};

// Largest difference between two 8-bit images of the same size.
int MaxDifference(PIX* a, PIX* b) {
    // Both pictures are reduced to 8-bit grey first, so colours are compared by their brightness.
    imaging::PixPtr ga(pixConvertTo8(a, 0)), gb(pixConvertTo8(b, 0));
    // Two 8-bit values differ by 255 at most, so 256 for unequal sizes is beyond any tolerance.
    if (pixGetWidth(ga.get()) != pixGetWidth(gb.get()) || pixGetHeight(ga.get()) != pixGetHeight(gb.get()))
        return 256;
    int worst = 0;
    for (int y = 0; y < pixGetHeight(ga.get()); ++y)
        for (int x = 0; x < pixGetWidth(ga.get()); ++x) {
            l_uint32 va, vb;
            pixGetPixel(ga.get(), x, y, &va);
            pixGetPixel(gb.get(), x, y, &vb);
            // The values are unsigned, so they are converted before subtracting; 3 - 5 would
            // otherwise wrap round to a huge number.
            worst = std::max(worst, std::abs(int(va) - int(vb)));
        }
    return worst;
}

} // namespace

TEST_F(Saver_, TurnsEachFormatKeepingDepthCompressionAndResolution) {
    imaging::PixPtr mapped(pixConvertRGBToColormap(pages::Marked(240, 160, 32, 300, 200).get(), 1));
    // PBM and GIF have no field for the resolution, so their rows skip that check. The rows with a
    // colormap borrow `mapped`, which has to outlive the table.
    struct {
        const char* name;
        PIX* pix; // nullptr: a marked page of `depth`
        int depth;
        int format;
        bool carriesResolution;
    } table[] = {
        {"g4.tif", nullptr, 1, IFF_TIFF_G4, true},
        {"g3.tif", nullptr, 1, IFF_TIFF_G3, true},
        {"pack.tif", nullptr, 1, IFF_TIFF_PACKBITS, true},
        {"lzw.tif", nullptr, 8, IFF_TIFF_LZW, true},
        {"zip.tif", nullptr, 32, IFF_TIFF_ZIP, true},
        {"cmap.tif", mapped.get(), 8, IFF_TIFF_LZW, true},
        {"bw.png", nullptr, 1, IFF_PNG, true},
        {"grey.png", nullptr, 8, IFF_PNG, true},
        {"rgb.png", nullptr, 32, IFF_PNG, true},
        {"cmap.png", mapped.get(), 8, IFF_PNG, true},
        {"grey.bmp", nullptr, 8, IFF_BMP, true},
        {"bw.pbm", nullptr, 1, IFF_PNM, false},
        {"grey.gif", mapped.get(), 8, IFF_GIF, false},
    };
    for (const auto& row : table) {
        for (int turns = 1; turns <= 3; ++turns) {
            // The number of turns goes into the name, so each of the 13 rows leaves three files,
            // 39 in all for the count at the end.
            const QString path = dir.filePath(QString::number(turns) + row.name);
            imaging::PixPtr original =
                row.pix ? imaging::PixPtr(pixClone(row.pix)) : pages::Marked(240, 160, row.depth, 300, 200);
            pages::Write(original.get(), path, row.format);
            // The expected picture is made from the file as read back, not from the original, so a
            // change made by writing the format is not blamed on the turn.
            imaging::PixPtr before = pages::Read(path);
            ASSERT_TRUE(before) << row.name;

            imageview::SaveTurned(pages::Native(path), turns);

            imaging::PixPtr after = pages::Read(path);
            ASSERT_TRUE(after) << row.name;
            const std::string what = std::string(row.name) + " turned " + std::to_string(turns);
            l_int32 format = 0;
            findFileFormat(pages::Native(path).c_str(), &format);
            EXPECT_EQ(format, row.format) << what; // TIFF files report their compression
            EXPECT_EQ(pixGetDepth(after.get()), pixGetDepth(before.get())) << what;
            EXPECT_EQ(pixGetColormap(after.get()) != nullptr, pixGetColormap(before.get()) != nullptr)
                << what;
            imaging::PixPtr expected(pixRotateOrth(before.get(), turns));
            l_int32 same = 0;
            pixEqual(after.get(), expected.get(), &same);
            EXPECT_TRUE(same) << what;
            // The marker starts in corner 0 and moves on one corner with each quarter turn, which
            // checks the direction without relying on pixRotateOrth.
            EXPECT_EQ(pages::DarkCorner(after.get()), turns) << what;
            if (row.carriesResolution) {
                EXPECT_EQ(pixGetXRes(after.get()), turns == 2 ? 300 : 200) << what;
                EXPECT_EQ(pixGetYRes(after.get()), turns == 2 ? 200 : 300) << what;
            }
        }
    }
    // Nothing but the pictures is left in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), qsizetype(std::size(table) * 3));
}

TEST_F(Saver_, MultiPageTiffKeepsEveryPageWithItsCompression) {
    const QString path = dir.filePath("three.tif");
    const std::string native = pages::Native(path);
    // Pages differ in depth, compression, resolution and also width (200, 220, 240), so pages
    // swapped or saved with a neighbour's settings are noticed.
    struct {
        int depth, format, xres, yres;
    } pagesIn[] = {{1, IFF_TIFF_G4, 300, 300}, {8, IFF_TIFF_LZW, 200, 100}, {1, IFF_TIFF_PACKBITS, 400, 200}};
    std::vector<imaging::PixPtr> originals;
    for (size_t i = 0; i < std::size(pagesIn); ++i) {
        const auto& p = pagesIn[i];
        originals.push_back(pages::Marked(200 + 20 * int(i), 120, p.depth, p.xres, p.yres));
        // The first page creates the file and the others are appended; opening with "w" again
        // would discard the pages already there.
        ASSERT_EQ(pixWriteTiff(native.c_str(), originals.back().get(), p.format, i == 0 ? "w" : "a"), 0);
    }

    imageview::SaveTurned(native, 1);

    FILE* f = fopen(native.c_str(), "rb");
    l_int32 count = 0;
    tiffGetCount(f, &count);
    fclose(f);
    ASSERT_EQ(count, 3);
    for (int i = 0; i < 3; ++i) {
        l_int32 w, h, bps, spp, res, cmap, format;
        readHeaderTiff(native.c_str(), i, &w, &h, &bps, &spp, &res, &cmap, &format);
        EXPECT_EQ(format, pagesIn[i].format) << i;
        EXPECT_EQ(bps, pagesIn[i].depth) << i;
        imaging::PixPtr page = pages::Read(path, i);
        imaging::PixPtr expected(pixRotateOrth(originals[i].get(), 1));
        l_int32 same = 0;
        pixEqual(page.get(), expected.get(), &same);
        EXPECT_TRUE(same) << i;
        // The quarter turn exchanges the resolutions page by page: the second goes in at 200 x 100
        // and must come out at 100 x 200.
        EXPECT_EQ(pixGetXRes(page.get()), pagesIn[i].yres) << i;
        EXPECT_EQ(pixGetYRes(page.get()), pagesIn[i].xres) << i;
    }
}

TEST_F(Saver_, JpegTurnsLosslesslyOnWholeBlocksAndOtherwiseKeepsEveryPixel) {
    const struct {
        const char* name;
        int w, h, depth;
        bool lossless;
        // The last row cannot be cut into whole 16 x 16 blocks: 250 is 15 * 16 + 10 and 130 is 8 *
        // 16 + 2. It has to be encoded again, hence the wider tolerance.
        int tolerance;
    } table[] = {
        {"blocks.jpg", 256, 128, 8, true, 0},  // grey: 8 x 8 blocks
        {"mcu.jpg", 256, 160, 32, true, 1},    // colour 4:2:0: 16 x 16 blocks; upsampling rounds
        {"edge.jpg", 250, 130, 32, false, 24}, // partial blocks on the edges
    };
    for (const auto& row : table) {
        for (int turns = 1; turns <= 3; ++turns) {
            const QString path = dir.filePath(QString::number(turns) + row.name);
            imaging::PixPtr page = pages::Marked(row.w, row.h, row.depth, 300, 150);
            pixSetText(page.get(), "scanned at the front desk");
            pages::Write(page.get(), path, IFF_JFIF_JPEG);
            const std::vector<uint8_t> original = Vec(path);
            const std::string what = std::string(row.name) + " turned " + std::to_string(turns);

            bool lossless = false;
            // The turn is made once in memory to learn whether it was lossless. SaveTurned must
            // then write the very same bytes, so the answer holds for the file too.
            const std::vector<uint8_t> turned = imageview::TurnJpeg(original, turns, &lossless);
            EXPECT_EQ(lossless, row.lossless) << what;

            imageview::SaveTurned(pages::Native(path), turns);
            const std::vector<uint8_t> saved = Vec(path);
            EXPECT_EQ(saved, turned) << what;

            // Decoding the original before turning it leaves out the loss from its first
            // compression; only what the turn itself changes is measured.
            imaging::PixPtr before(pixReadMemJpeg(original.data(), original.size(), 0, 1, nullptr, 0));
            imaging::PixPtr after(pixReadMemJpeg(saved.data(), saved.size(), 0, 1, nullptr, 0));
            imaging::PixPtr expected(pixRotateOrth(before.get(), turns));
            EXPECT_EQ(pixGetWidth(after.get()), pixGetWidth(expected.get()))
                << what << ": no edge is trimmed";
            EXPECT_EQ(pixGetHeight(after.get()), pixGetHeight(expected.get())) << what;
            EXPECT_LE(MaxDifference(after.get(), expected.get()), row.tolerance) << what;
            EXPECT_EQ(pages::DarkCorner(after.get()), turns) << what;

            int units = 0, x = 0, y = 0;
            ASSERT_TRUE(imageview::JfifDensity(saved, &units, &x, &y)) << what;
            // Unit 1 in a JFIF header means dots per inch, so the densities below can be compared
            // with the 300 x 150 given to the page.
            EXPECT_EQ(units, 1) << what;
            EXPECT_EQ(x, turns == 2 ? 300 : 150) << what;
            EXPECT_EQ(y, turns == 2 ? 150 : 300) << what;
            EXPECT_TRUE(QByteArray(reinterpret_cast<const char*>(saved.data()), qsizetype(saved.size()))
                            .contains("scanned at the front desk"))
                << what << ": the comment is kept";
        }
    }
}

TEST_F(Saver_, ReadOnlyAndUnturnedFilesAreLeftAlone) {
    const QString path = dir.filePath("ro.tif");
    pages::Write(pages::Marked(120, 80, 1).get(), path, IFF_TIFF_G4);
    const QByteArray before = Bytes(path);

    ::chmod(pages::Native(path).c_str(), 0444);
    // Replacing a file by renaming another over it needs write permission on the folder only, so
    // the file's own read-only mode has to be respected by a separate check.
    EXPECT_EQ(ErrorOf(path, 1), 70);
    EXPECT_EQ(Bytes(path), before);

    ::chmod(pages::Native(path).c_str(), 0644);
    // Equal bytes alone would not reveal a needless rewrite. A file replaced by a fresh copy gets
    // another inode number, so that is compared as well.
    struct stat st1, st2;
    ::stat(pages::Native(path).c_str(), &st1);
    EXPECT_EQ(ErrorOf(path, 0), 0);
    ::stat(pages::Native(path).c_str(), &st2);
    EXPECT_EQ(st1.st_ino, st2.st_ino) << "an unturned picture is not written";
    EXPECT_EQ(Bytes(path), before);

    EXPECT_EQ(ErrorOf(dir.filePath("gone.tif"), 1), 53);
    QFile text(dir.filePath("text.tif"));
    text.open(QIODevice::WriteOnly);
    text.write("not a picture");
    text.close();
    EXPECT_EQ(ErrorOf(text.fileName(), 1), 4453);
    // Only ro.tif and text.tif may remain: the missing file must not be created, and the failed
    // turns must leave nothing behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

TEST_F(Saver_, ABinaryPnmTurnThatWouldNotReadBackKeepsTheFile) {
    // 14 x 29 bilevel page whose turned rows start with the byte of a space:
    // the library's reader would take it for header and fail on the result.
    const QString path = dir.filePath("page.pbm");
    const QByteArray page = QByteArray::fromBase64("UDQKIyBSYXcgUEJNIGZpbGl0dGVuIGJ5ZXB0b25pY2EuY29tKQoxNCAyO"
                                                   "Qrg2w4A4A4I4A4A4AhP4A4A4AgAcAcAcABwBwB4AHAI4A4cAOAO"
                                                   "COAOAOAI4A4A4AgAcAcAcAcAcABwBwBw");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(page);
    f.close();
    // The page must be readable before the turn, so that the error below can only come from the
    // turned result.
    ASSERT_NO_THROW(imageview::DecodeForDisplay(pages::Native(path)));

    // The turned bytes have to be read back before they replace the file; checking afterwards
    // would be too late to keep the page.
    EXPECT_EQ(ErrorOf(path, 3), ErrorNumber::InvalidPicture);
    EXPECT_EQ(Bytes(path), page);
    ASSERT_NO_THROW(imageview::DecodeForDisplay(pages::Native(path)));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1) << "no work file is left";
}

TEST_F(Saver_, ViewSavesWhatItShowsAndReleasesTheFile) {
    const QString path = dir.filePath("view.tif");
    pages::Write(pages::Marked(240, 160, 1).get(), path, IFF_TIFF_G4);
    ImageView view;
    view.resize(300, 300);
    // Saving with no picture loaded must throw instead of quietly doing nothing.
    EXPECT_THROW(view.SaveImage(), SystemError); // nothing loaded
    view.SetFileName("\"" + path + "\"");
    view.SetRotation(270);
    view.SetSaveSetting(1);
    view.SetSaveFlag(1);
    view.SaveImage();

    imaging::PixPtr saved = pages::Read(path);
    EXPECT_EQ(pixGetWidth(saved.get()), 160);
    // 270 degrees are three quarter turns, which bring the marker to corner 3 and make the width
    // 160.
    EXPECT_EQ(pages::DarkCorner(saved.get()), 3);

    view.SetRotation(1);
    view.SetFileName("\"" + path + "\"");
    // The name is the same as before but the content has changed, so a picture remembered by name
    // alone would be out of date.
    EXPECT_EQ(view.Decodes(), 2) << "the saved file is decoded again";
    EXPECT_EQ(view.PageSize(), QSize(160, 240));

    view.CloseImage();
    EXPECT_FALSE(view.HasImage());
    EXPECT_TRUE(view.FileName().isEmpty());
    EXPECT_TRUE(QFile::remove(path));
}

// A bilevel page on show is turned without decoding the file again, but
// only while it is the file's picture: one changed since is read afresh.
TEST_F(Saver_, ViewTurnsThePageOnShowOnlyWhileTheFileIsUnchanged) {
    const QString path = dir.filePath("shown.tif");
    for (const bool changedMeanwhile : {false, true}) {
        // The page is written anew in each pass, because the pass before has left a turned picture
        // under the same name.
        pages::Write(pages::Marked(240, 160, 1, 200, 300).get(), path, IFF_TIFF_G4);
        ImageView view;
        view.resize(300, 300);
        view.SetFileName("\"" + path + "\"");
        if (changedMeanwhile) {
            // Another program puts the marker in the opposite corner.
            imaging::PixPtr other(pixRotateOrth(pages::Marked(240, 160, 1, 200, 300).get(), 2));
            // The view is not told of this change. The other compression also marks the file, so
            // the format saved later tells which picture was turned.
            pages::Write(other.get(), path, IFF_TIFF_LZW);
        }
        view.SetRotation(90);
        view.SetSaveSetting(1);
        view.SetSaveFlag(1);
        view.SaveImage();

        imaging::PixPtr saved = pages::Read(path);
        ASSERT_TRUE(saved) << changedMeanwhile;
        EXPECT_EQ(pixGetWidth(saved.get()), 160);
        EXPECT_EQ(pixGetXRes(saved.get()), 300); // resolution swapped with the turn
        EXPECT_EQ(pixGetYRes(saved.get()), 200);
        EXPECT_EQ(pixGetInputFormat(saved.get()), changedMeanwhile ? IFF_TIFF_LZW : IFF_TIFF_G4);
        // The replaced page has its marker in corner 2, and one quarter turn takes it to 3. The
        // unchanged page goes from 0 to 1.
        EXPECT_EQ(pages::DarkCorner(saved.get()), changedMeanwhile ? 3 : 1) << changedMeanwhile;
    }
}

// The turned picture is written beside the file under a name of its own:
// dangling links planted under the names earlier versions used (a.tif.turnN)
// are never written through and the file never becomes a link, and the work
// file that a killed commit left beside the picture goes.
TEST_F(Saver_, TurnsBesidePlantedLinksAndSweepsAKilledTurnsFile) {
    QTemporaryDir outside;
    // A child that exits at once and is waited for yields the number of a process that no longer
    // exists. _exit skips the exit handlers the child inherits from the test program.
    const pid_t gone = ::fork();
    if (gone == 0)
        ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    for (const auto& [name, format] : {std::pair{"a.tif", IFF_TIFF_G4}, std::pair{"b.jpg", IFF_JFIF_JPEG}}) {
        const QString path = dir.filePath(name);
        pages::Write(pages::Marked(64, 48, format == IFF_JFIF_JPEG ? 8 : 1).get(), path, format);
        const std::string native = pages::Native(path);
        for (int n = 0; n < 1000; ++n) {
            // The targets do not exist, so anything written through a link would create a file in
            // this second folder, which has to be empty at the end.
            const std::string target = pages::Native(outside.filePath(QString(name) + QString::number(n)));
            ASSERT_EQ(::symlink(target.c_str(), (native + ".turn" + std::to_string(n)).c_str()), 0);
        }
        // The name carries the number of the ended process, which marks the file as left over and
        // not in use by a running turn.
        const QString stale = path + ".turn-" + QString::number(gone) + "-00c0ffee";
        QFile(stale).open(QIODevice::WriteOnly);

        imageview::SaveTurned(native, 1);
        EXPECT_TRUE(QFileInfo(path).isFile() && !QFileInfo(path).isSymLink()) << name;
        // A page 64 wide and 48 high is 48 wide after one turn. An unreadable file counts as 0, so
        // it fails the check instead of crashing the test.
        EXPECT_EQ(pages::Read(path) ? pixGetWidth(pages::Read(path).get()) : 0, 48) << name;
        EXPECT_TRUE(QDir(outside.path()).isEmpty()) << name;
        EXPECT_FALSE(QFileInfo::exists(stale)) << name;
    }
}
