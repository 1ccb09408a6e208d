#include "imaging/Pix.h"

#include "platform/PageMemory.h"

#include <QLoggingCategory>
#include <QtEndian>
#include <allheaders.h>
#include <cstdlib>
#include <cstring>
#include <mutex>

Q_LOGGING_CATEGORY(lcLeptonica, "vantrel.leptonica", QtWarningMsg)

namespace imaging {

namespace {
// Leptonica has one message handler for the whole process; the last message
// is kept per thread so that parallel pages do not see each other's failures.
thread_local std::string lastMessage;

void Handler(const char* message) {
    std::string text = message ? message : "";
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    lastMessage = text;
    qCDebug(lcLeptonica, "%s", text.c_str());
}
// Page images are written in full as soon as they are made.
void* MappedPixels(size_t size) {
    void* block = std::malloc(size);
    page_memory::MapForWriting(block, size);
    return block;
}
void FreePixels(void* block) {
    std::free(block);
}
} // namespace

void PixDeleter::operator()(PIX* p) const {
    pixDestroy(&p);
}
void BoxaDeleter::operator()(BOXA* b) const {
    boxaDestroy(&b);
}
void PixaDeleter::operator()(PIXA* p) const {
    pixaDestroy(&p);
}

void RouteMessages() {
    static std::once_flag once;
    std::call_once(once, [] {
        leptSetStderrHandler(Handler);
        setPixMemoryManager(MappedPixels, FreePixels);
    });
}

std::string TakeLastMessage() {
    std::string text;
    text.swap(lastMessage);
    return text;
}

std::string Failure(const std::string& operation) {
    const std::string detail = TakeLastMessage();
    return detail.empty() ? operation : operation + ": " + detail;
}

QImage ToQImage(PIX* pix) {
    if (!pix || pixGetColormap(pix))
        return {};
    const int w = pixGetWidth(pix), h = pixGetHeight(pix), d = pixGetDepth(pix);
    const int wpl = pixGetWpl(pix);
    const l_uint32* data = pixGetData(pix);
    QImage image;
    if (d == 1) {
        image = QImage(w, h, QImage::Format_Mono);
        image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    } else if (d == 8) {
        image = QImage(w, h, QImage::Format_Grayscale8);
    } else if (d == 32) {
        image = QImage(w, h, QImage::Format_RGB32);
    } else {
        return {};
    }
    if (image.isNull())
        return {};
    for (int y = 0; y < h; ++y) {
        const l_uint32* src = data + size_t(y) * wpl;
        if (d == 32) {
            auto* dst = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < w; ++x)
                dst[x] = 0xff000000u | (src[x] >> 8);
        } else {
            // Words hold their pixels from the most significant byte down:
            // stored big-endian they read as a plain byte row (1 bpp MSB first).
            auto* dst = reinterpret_cast<quint32*>(image.scanLine(y));
            const int words = std::min<int>(wpl, image.bytesPerLine() / 4);
            for (int i = 0; i < words; ++i)
                dst[i] = qToBigEndian<quint32>(src[i]);
        }
    }
    return image;
}

} // namespace imaging
