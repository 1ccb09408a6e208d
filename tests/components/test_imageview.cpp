/*
 * Loads page files from a temporary folder into a real ImageView and judges it by what it paints,
 * the sizes it reports and the number of decodes it counts. The fixture writes marked pages,
 * passes their paths in quotes and grabs the viewport, so a turn is proved by the corner in which
 * the dark marker lands. SetFileName either leaves an image in the view or throws a SystemError
 * whose number the tests compare. Later tests cover the decode kept between redraws, the memory
 * bound on huge pages and pages decoded ahead by Prefetch.
 */
#include "Pages.h"
#include "components/imageview/DisplayPage.h"
#include "components/imageview/ImageView.h"
#include "platform/SystemError.h"

#include <QDir>
#include <QFile>
#include <QScrollBar>
#include <QStyle>
#include <QTemporaryDir>
#include <QtEndian>
#include <allheaders.h>
#include <gtest/gtest.h>

namespace {

// The view is declared after the folder and so destroyed before it: the view is gone by the time
// the files it showed are deleted.
struct ImageView_ : ::testing::Test {
    QTemporaryDir dir;
    ImageView view;

    void SetUp() override {
        // The sizes expected in the tests below are worked out from this 400 x 400 viewport.
        view.resize(400, 400);
        view.show(); // offscreen
    }
    // The view takes its path in double quotes, while FileName() gives it back without them.
    QString Quoted(const QString& path) { return "\"" + path + "\""; }
    QString Page(const QString& name, int w, int h, int depth, int format) {
        const QString path = dir.filePath(name);
        pages::Write(pages::Marked(w, h, depth).get(), path, format);
        return path;
    }
    // Where the drawn page sits in the viewport when it is not scrolled.
    QRect Content() {
        // Content smaller than the viewport is centred, larger content starts at 0 and is cut to
        // the viewport. For example 100 x 400 in a 400 x 400 viewport gives x = (400 - 100) / 2 =
        // 150 and y = 0.
        const QSize v = view.viewport()->size(), c = view.ContentSize();
        return QRect(
            QPoint(std::max(0, (v.width() - c.width()) / 2), std::max(0, (v.height() - c.height()) / 2)),
            c.boundedTo(v));
    }
    QImage Shown() { return view.viewport()->grab().toImage(); }
    // Returns 0 when nothing was thrown. Only SystemError is caught, so an exception of another
    // type still fails the test.
    int ErrorOf(const QString& path) {
        try {
            view.SetFileName(Quoted(path));
        } catch (const SystemError& e) {
            return e.number;
        }
        return 0;
    }
};

} // namespace

TEST_F(ImageView_, ShowsEveryFormatTurnedClockwise) {
    struct {
        const char* name;
        int depth;
        int format;
    } files[] = {
        {"g4.tif", 1, IFF_TIFF_G4},         {"g3.tif", 1, IFF_TIFF_G3},     {"lzw1.tif", 1, IFF_TIFF_LZW},
        {"pack.tif", 1, IFF_TIFF_PACKBITS}, {"raw.tif", 1, IFF_TIFF},       {"grey.tif", 8, IFF_TIFF_LZW},
        {"rgb.tif", 32, IFF_TIFF_ZIP},      {"bw.png", 1, IFF_PNG},         {"grey.png", 8, IFF_PNG},
        {"rgb.jpg", 32, IFF_JFIF_JPEG},     {"grey.jpg", 8, IFF_JFIF_JPEG}, {"bw.bmp", 1, IFF_BMP},
        {"rgb.bmp", 32, IFF_BMP},           {"grey.gif", 8, IFF_GIF},       {"bw.pbm", 1, IFF_PNM},
        {"grey.pgm", 8, IFF_PNM},
    };
    // rotation -> corner of the marker (0 TL, 1 TR, 2 BR, 3 BL)
    const struct {
        // The view takes angles outside 0 to 270: -90 lands like 270, and 450 is 360 + 90 and
        // lands like 90. A rotation of 1 shows the page unturned, like 0.
        int16_t rotation;
        int corner;
    } turns[] = {{1, 0}, {0, 0}, {90, 1}, {180, 2}, {270, 3}, {-90, 3}, {450, 1}};
    for (const auto& f : files) {
        const QString path = Page(f.name, 240, 160, f.depth, f.format);
        // Undoes the 450 left by the previous file, so each file is loaded in the same state.
        view.SetRotation(1);
        view.SetFileName(Quoted(path));
        ASSERT_TRUE(view.HasImage()) << f.name;
        // PageSize is the size of the page in the file, before scaling.
        EXPECT_EQ(view.PageSize(), QSize(240, 160)) << f.name;
        EXPECT_EQ(view.FileName(), path);
        for (const auto& t : turns) {
            view.SetRotation(t.rotation);
            // The rotation is reported as it was set, not reduced to a quarter turn: 450 stays
            // 450.
            EXPECT_EQ(view.Rotation(), t.rotation);
            EXPECT_EQ(pages::DarkCorner(Shown(), Content()), t.corner) << f.name << " turned " << t.rotation;
        }
    }
}

TEST_F(ImageView_, FitModesAndZoomSetTheScaleAndScrollBars) {
    const QString tall = Page("tall.tif", 300, 1200, 1, IFF_TIFF_G4);
    view.SetFileName(Quoted(tall));
    // The width of a scroll bar depends on the style in use, so it is asked for rather than
    // written as a number.
    const int bar = view.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &view);

    view.SetFitMode(1); // whole page: 1200 high into 400
    EXPECT_EQ(view.ContentSize(), QSize(100, 400));
    EXPECT_FALSE(view.verticalScrollBar()->isVisible());
    EXPECT_FALSE(view.horizontalScrollBar()->isVisible());
    EXPECT_EQ(view.Zoom(), 0); // a fit is in force

    view.SetFitMode(0); // width fits beside the vertical bar
    // The vertical bar takes its width from the viewport, so the 300 pixel page is scaled to what
    // is left, not to 400.
    EXPECT_EQ(view.ContentSize().width(), 400 - bar);
    EXPECT_TRUE(view.verticalScrollBar()->isVisible());
    EXPECT_FALSE(view.horizontalScrollBar()->isVisible());
    // With no horizontal bar the viewport keeps its full height of 400, and the scroll range is
    // the part of the page that does not fit.
    EXPECT_EQ(view.verticalScrollBar()->maximum(), view.ContentSize().height() - 400);

    view.SetZoom(150);
    EXPECT_EQ(view.Zoom(), 150);
    // 300 x 1.5 = 450 and 1200 x 1.5 = 1800; both exceed 400, so both bars appear.
    EXPECT_EQ(view.ContentSize(), QSize(450, 1800));
    EXPECT_TRUE(view.verticalScrollBar()->isVisible());
    EXPECT_TRUE(view.horizontalScrollBar()->isVisible());

    view.SetRotation(90); // turned: 1200 wide, 300 high at 150 percent
    EXPECT_EQ(view.ContentSize(), QSize(1800, 450));

    view.SetZoom(0); // below 1: nothing changes
    EXPECT_EQ(view.Zoom(), 150);
    view.SetFitMode(-1); // set while laying out: fits the whole page
    EXPECT_EQ(view.FitMode(), -1);
    // The rotation of 90 still holds, so a 1200 x 300 page is fitted: 400 / 1200 is the smaller
    // scale and gives 400 x 100.
    EXPECT_EQ(view.ContentSize(), QSize(400, 100));

    // Copying FitMode then Zoom from a fitted view keeps the copy fitted.
    ImageView other;
    other.resize(400, 400);
    other.SetFileName(Quoted(tall));
    // Puts a zoom in force first, so that the copied fit mode has something to replace.
    other.SetZoom(300);
    other.SetFitMode(view.FitMode());
    // Zoom() of a fitted view is 0, and SetZoom ignores values below 1, so the fit set one line
    // earlier survives. In the reverse order the copied zoom would be ignored too, but a real zoom
    // would be lost to the fit mode.
    other.SetZoom(view.Zoom());
    EXPECT_EQ(other.Zoom(), 0);
    EXPECT_EQ(other.ContentSize(), QSize(100, 400));
}

TEST_F(ImageView_, ReducedBilevelPagesAreGreyAndEnlargedOnesStaySharp) {
    // Fine vertical stripes, one pixel wide.
    imaging::PixPtr stripes(pixCreate(400, 400, 1));
    // Even columns are black and odd ones white, so any averaging of neighbours shows up as grey.
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 400; x += 2)
            pixSetPixel(stripes.get(), x, y, 1);
    const QString path = dir.filePath("stripes.tif");
    pages::Write(stripes.get(), path, IFF_TIFF_G4);
    view.SetFileName(Quoted(path));

    auto levels = [&] {
        const QImage img = Shown().convertToFormat(QImage::Format_Grayscale8);
        // Leaves out two pixels on each side, so that the edge of the page does not count as grey.
        const QRect c = Content().adjusted(2, 2, -2, -2);
        int black = 0, white = 0, grey = 0;
        for (int y = c.top(); y <= c.bottom(); ++y)
            for (int x = c.left(); x <= c.right(); ++x) {
                // Values below 30 count as black, above 225 as white, and 30 to 225 as grey.
                const int v = img.pixelColor(x, y).value();
                (v < 30 ? black : v > 225 ? white : grey)++;
            }
        return std::tuple{black, white, grey};
    };
    // At 25 percent one screen pixel covers 4 x 4 page pixels, two black columns and two white
    // ones, which average to a middle grey.
    view.SetZoom(25);
    auto [b1, w1, g1] = levels();
    EXPECT_GT(g1, 0.9 * (b1 + w1 + g1)) << "scale-to-gray leaves mid greys";
    // At 300 percent each stripe is three screen pixels wide, so a single grey pixel would mean
    // the edges were smoothed.
    view.SetZoom(300);
    auto [b2, w2, g2] = levels();
    EXPECT_EQ(g2, 0) << "enlarged without smoothing";
    EXPECT_GT(b2, 0);
    EXPECT_GT(w2, 0);
}

TEST_F(ImageView_, RedrawsReuseTheDecodedPage) {
    const QString path = Page("p.tif", 2480, 3508, 1, IFF_TIFF_G4);
    view.SetFileName(Quoted(path));
    // The count is taken before the first paint: loading itself decodes, and the changes of size,
    // rotation, zoom, scroll position and fit below must not add to it.
    EXPECT_EQ(view.Decodes(), 1);
    Shown();
    view.resize(300, 500);
    view.SetRotation(270);
    view.SetZoom(200);
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum() / 2);
    Shown();
    view.SetFitMode(0);
    view.Refresh();
    Shown();
    view.SetFileName(Quoted(path)); // unchanged file shown again
    EXPECT_EQ(view.Decodes(), 1);

    // The path stays the same and only the content differs, so a view that compared names alone
    // would go on showing the 2480 x 3508 page.
    pages::Write(pages::Marked(100, 50, 1).get(), path, IFF_TIFF_G4); // the file changes
    view.SetFileName(Quoted(path));
    EXPECT_EQ(view.Decodes(), 2);
    EXPECT_EQ(view.PageSize(), QSize(100, 50));
}

TEST_F(ImageView_, BadFilesFailWithInvalidPictureAndLeaveTheViewEmpty) {
    const QString good = Page("good.tif", 200, 100, 1, IFF_TIFF_G4);
    const QByteArray tiff = [&] {
        QFile f(good);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // The file is closed when f goes out of scope at the return, so the bytes are written before a
    // caller loads the path.
    auto write = [&](const char* name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return dir.filePath(name);
    };
    // The compression tag (259) of the first directory set to a value no codec knows.
    QByteArray unknown = tiff;
    {
        // A little-endian TIFF holds the offset of its first directory at byte 4. The directory
        // starts with a 2-byte entry count, followed by 12-byte entries with the tag at byte 0 and
        // the value at byte 8.
        const uint32_t ifd = qFromLittleEndian<uint32_t>(unknown.constData() + 4);
        const int entries = qFromLittleEndian<uint16_t>(unknown.constData() + ifd);
        for (int i = 0; i < entries; ++i) {
            char* e = unknown.data() + ifd + 2 + 12 * i;
            if (qFromLittleEndian<uint16_t>(e) == 259)
                qToLittleEndian<uint16_t>(60000, e + 8);
        }
    }
    // The fields above are read and written as little-endian, which fits only a file that starts
    // with II.
    ASSERT_EQ(tiff.left(2), QByteArray("II"));
    const QString png = Page("p.png", 64, 64, 8, IFF_PNG);
    QByteArray badCrc = [&] {
        QFile f(png);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // 8 bytes of signature, 4 of length, 4 of type and 13 of header data come first, so byte 29 is
    // the first one of the checksum.
    badCrc[29] = char(badCrc[29] ^ 0x55); // inside the IHDR checksum
    // A folder with the name of a picture exists, so it must give the number for a bad picture and
    // not the one for a missing file.
    QDir(dir.path()).mkdir("folder.tif");

    const struct {
        QString path;
        int number;
    } table[] = {
        {write("empty.tif", {}), 4453},
        {write("text.tif", "this is not a picture at all"), 4453},
        {write("unknown.tif", unknown), 4453},
        {write("crc.png", badCrc), 4453},
        {write("huge.ppm", "P6\n60000 60000\n255\n\x01\x02\x03"), 4453},
        {dir.filePath("folder.tif"), 4453},
        {dir.filePath("missing.tif"), 53},
    };
    for (const auto& row : table) {
        // Loading a good page before each bad one makes sure that HasImage turns false because of
        // the failure.
        view.SetFileName(Quoted(good));
        EXPECT_EQ(ErrorOf(row.path), row.number) << row.path.toStdString();
        EXPECT_FALSE(view.HasImage());
        Shown(); // an empty view paints
    }
    // A truncated page is shown as far as it goes or refused, never more.
    const int truncated = ErrorOf(write("cut.tif", tiff.left(tiff.size() / 2)));
    EXPECT_TRUE(truncated == 0 || truncated == 4453) << truncated;
    // An image is held exactly when no error was raised, whichever of the two outcomes the decoder
    // gives.
    EXPECT_EQ(view.HasImage(), truncated == 0);
}

TEST_F(ImageView_, PathsWithSpacesAndLettersBeyondAscii) {
    QDir(dir.path()).mkdir(QString::fromUtf8("Scans März"));
    const QString path = Page(QString::fromUtf8("Scans März/Seite ü 1.tif"), 120, 80, 1, IFF_TIFF_G4);
    view.SetFileName(Quoted(path));
    EXPECT_TRUE(view.HasImage());
    // The name comes back equal to the one given, so no letter was lost on the way through the
    // view.
    EXPECT_EQ(view.FileName(), path);
}

TEST_F(ImageView_, HugePagesAreKeptAsBoundedCopies) {
    // A 20000 x 20000 bilevel page stays bilevel (50 MB); larger decodes are
    // kept reduced, JPEG reduced while decoding.
    struct {
        const char* name;
        int w, h, depth, format;
    } table[] = {
        {"huge.tif", 20000, 20000, 1, IFF_TIFF_G4},
        {"big.tif", 9000, 7600, 8, IFF_TIFF_LZW},
        {"big.jpg", 5000, 4000, 32, IFF_JFIF_JPEG},
    };
    for (const auto& row : table) {
        const QString path = Page(row.name, row.w, row.h, row.depth, row.format);
        imageview::DisplayPage page = imageview::DecodeForDisplay(pages::Native(path));
        EXPECT_EQ(page.full, QSize(row.w, row.h)) << row.name;
        const int depth = pixGetDepth(page.pix.get());
        // Lines are padded to 32-bit words, hence words per line x 4 x height. The 20000 pixel
        // bilevel page takes 625 words a line, so 2500 x 20000 = 50,000,000 bytes.
        const qint64 bytes = qint64(pixGetWpl(page.pix.get())) * 4 * pixGetHeight(page.pix.get());
        EXPECT_LE(bytes, qint64(imageview::KeepBudget)) << row.name;
        // kept is the scale from the full page to the stored copy; one pixel of tolerance allows
        // for rounding the width.
        EXPECT_NEAR(page.kept * row.w, page.size.width(), 1.0) << row.name;
        if (row.depth == 1) {
            EXPECT_EQ(depth, 1);
        } else {
            EXPECT_LT(page.kept, 1.0) << row.name;
        }

        view.SetFileName(Quoted(path));
        view.SetFitMode(1);
        EXPECT_EQ(pages::DarkCorner(Shown(), Content()), 0) << row.name;
        view.SetZoom(100); // only the visible part is drawn at full size
        EXPECT_EQ(view.ContentSize(), QSize(row.w, row.h));
        const QImage top = Shown();
        // The marker lies in the top left corner, so a dark pixel at 10, 10 shows that the
        // unscrolled view draws that corner at full size.
        EXPECT_LT(top.convertToFormat(QImage::Format_Grayscale8).pixelColor(10, 10).value(), 100) << row.name;
        view.CloseImage();
    }
}

TEST_F(ImageView_, PagesDecodedAheadServeOnlyUnchangedFiles) {
    const QString a = Page("a.tif", 240, 160, 1, IFF_TIFF_G4);
    const QString b = Page("b.tif", 100, 50, 1, IFF_TIFF_G4);
    const QString bad = dir.filePath("bad.tif");
    QFile f(bad);
    f.open(QIODevice::WriteOnly);
    f.write("not a picture");
    // Closing writes the buffered bytes out before the view reads the file.
    f.close();

    view.SetFileName(Quoted(a));
    // Files that cannot be decoded do not raise an error here; it comes when they are loaded.
    view.Prefetch({Quoted(b), Quoted(bad), Quoted(dir.filePath("missing.tif"))});
    view.SetFileName(Quoted(b));
    EXPECT_EQ(view.PageSize(), QSize(100, 50));
    // One for each of a and b: the decode ahead of b and the load that uses it count once
    // together.
    EXPECT_EQ(view.Decodes(), 2);
    EXPECT_EQ(ErrorOf(bad), 4453) << "a failed decode ahead fails again on loading";
    EXPECT_EQ(ErrorOf(dir.filePath("missing.tif")), 53);

    // The file is replaced after its decode ahead: the new picture is shown.
    view.Prefetch({Quoted(a)});
    const QString fresh = dir.filePath("fresh.tif");
    pages::Write(pages::Marked(60, 90, 1).get(), fresh, IFF_TIFF_G4);
    // QFile::rename does not replace an existing file, so the old one has to go first.
    ASSERT_TRUE(QFile::remove(a));
    ASSERT_TRUE(QFile::rename(fresh, a));
    view.SetFileName(Quoted(a));
    // The first a.tif was 240 x 160, so the size tells which of the two pictures is shown.
    EXPECT_EQ(view.PageSize(), QSize(60, 90));
    view.Prefetch({Quoted(b)});
    view.CloseImage(); // waits for the decode ahead and forgets it
    EXPECT_FALSE(view.HasImage());
}
