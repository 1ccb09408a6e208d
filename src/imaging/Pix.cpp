#include "imaging/Pix.h"

#include "platform/PageMemory.h"

#include <QLoggingCategory>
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

} // namespace imaging
