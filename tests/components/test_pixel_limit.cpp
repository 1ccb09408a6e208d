// Every decode and turn refuses a picture whose header claims more pixels
// than the limit, before it allocates for the claim.
#include "Oversized.h"
#include "Pages.h"
#include "components/imageview/DisplayPage.h"
#include "components/imageview/ImageSaver.h"
#include "components/imageview/JpegTurn.h"
#include "imaging/PixelLimit.h"
#include "platform/SystemError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <allheaders.h>
#include <gtest/gtest.h>

namespace {

struct Format {
    const char* name;
    int format;
};
const Format Formats[] = {{"jpeg.jpg", IFF_JFIF_JPEG},
                          {"png.png", IFF_PNG},
                          {"gif.gif", IFF_GIF},
                          {"bmp.bmp", IFF_BMP},
                          {"g4.tif", IFF_TIFF_G4}};

QString Write(const QTemporaryDir& dir, const char* name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

QByteArray Read(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// The error a call raises: its number and words, or 0 when it raised none.
template <typename F> std::pair<int, std::string> ErrorOf(F&& f) {
    try {
        f();
    } catch (const SystemError& e) {
        return {e.number, e.what()};
    }
    return {0, {}};
}

} // namespace

TEST(PixelLimit, HeadersAreMeasuredAgainstTheLimit) {
    // A 600-dpi A0 page fits; what a crafted header claims does not.
    const struct {
        int w, h;
        imaging::HeaderCheck::Result result;
    } sizes[] = {{19866, 28087, imaging::HeaderCheck::Fits},
                 {24000, 30000, imaging::HeaderCheck::Fits},
                 {24001, 30000, imaging::HeaderCheck::TooLarge},
                 {30000, 30000, imaging::HeaderCheck::TooLarge},
                 {65000, 65000, imaging::HeaderCheck::TooLarge}};
    for (const Format& f : Formats) {
        for (const auto& s : sizes) {
            const QByteArray bytes = oversized::Claiming(f.format, s.w, s.h);
            const imaging::HeaderCheck check = imaging::CheckHeaders(
                reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()), true);
            EXPECT_EQ(check.result, s.result) << f.name << " " << s.w << " x " << s.h << ": " << check.why;
            EXPECT_EQ(check.width, s.w) << f.name;
            EXPECT_EQ(check.height, s.h) << f.name;
        }
    }
}

// The display, the turn on commit and the lossless JPEG turn all refuse the
// claim with a clear error and leave the file as it was.
TEST(PixelLimit, DecodeAndTurnRefuseAHeaderClaiming30000By30000) {
    QTemporaryDir dir;
    for (const Format& f : Formats) {
        SCOPED_TRACE(f.name);
        const QByteArray bytes = oversized::Claiming(f.format, 30000, 30000);
        const QString path = Write(dir, f.name, bytes);
        const std::string native = pages::Native(path);

        auto shown = ErrorOf([&] { imageview::DecodeForDisplay(native); });
        EXPECT_EQ(shown.first, ErrorNumber::InvalidPicture);
        EXPECT_NE(shown.second.find("too large (30000 x 30000 pixels"), std::string::npos) << shown.second;

        auto turned = ErrorOf([&] { imageview::SaveTurned(native, 1); });
        EXPECT_EQ(turned.first, ErrorNumber::InvalidPicture);
        EXPECT_NE(turned.second.find("too large"), std::string::npos) << turned.second;
        EXPECT_EQ(Read(path), bytes);
    }
    const QByteArray jpeg = oversized::Claiming(IFF_JFIF_JPEG, 30000, 30000);
    for (int turns = 1; turns <= 3; ++turns) {
        auto lossless =
            ErrorOf([&] { imageview::TurnJpeg(std::vector<uint8_t>(jpeg.begin(), jpeg.end()), turns); });
        EXPECT_EQ(lossless.first, ErrorNumber::InvalidPicture) << turns;
        EXPECT_NE(lossless.second.find("too large"), std::string::npos) << lossless.second;
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), qsizetype(std::size(Formats)))
        << "no work file is left";
}

// A multi-page TIFF whose third page claims too much shows its first page,
// but is not turned: turning decodes every page, and saving fewer would lose one.
TEST(PixelLimit, ALaterTiffPageBeyondTheLimitStopsTheTurn) {
    QTemporaryDir dir;
    const QByteArray bytes = oversized::Claiming(IFF_TIFF_G4, 30000, 30000, 3);
    const QString path = Write(dir, "three.tif", bytes);
    const imageview::DisplayPage page = imageview::DecodeForDisplay(pages::Native(path));
    EXPECT_EQ(page.full, QSize(64, 48));
    auto turned = ErrorOf([&] { imageview::SaveTurned(pages::Native(path), 2); });
    EXPECT_EQ(turned.first, ErrorNumber::InvalidPicture);
    EXPECT_NE(turned.second.find("too large"), std::string::npos) << turned.second;
    EXPECT_EQ(Read(path), bytes);
}
