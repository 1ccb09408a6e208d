/*
 * Turns Leptonica failures into SystemError exceptions and its raw pointers into owning ones. Take
 * and Check build their text from the operation's name plus Detail(), which takes the thread's
 * last library message.
 */
#include "imaging/LeptonicaPix.h"

#include "imaging/LeptonicaMessages.h"
#include "platform/SystemError.h"

#include <allheaders.h>
#include <mutex>

namespace cleanup {

const char* const ErrorSource = "CleanupLib.CleanupEngine";

namespace {
std::string Detail() {
    // Taking the message also clears it, so a later failure cannot repeat this text.
    const std::string text = leptonica_messages::TakeLast();
    return text.empty() ? std::string() : " (" + text + ")";
}
} // namespace

void PixDeleter::operator()(PIX* p) const {
    // pixDestroy wants the pointer's address because it nulls it; here that is only the deleter's
    // own copy.
    pixDestroy(&p);
}
void BoxaDeleter::operator()(BOXA* b) const {
    boxaDestroy(&b);
}
void PixaDeleter::operator()(PIXA* p) const {
    pixaDestroy(&p);
}

void Fail(int number, const std::string& description) {
    throw SystemError(number, description, ErrorSource);
}

PixPtr Take(PIX* pix, const char* what) {
    if (!pix)
        Fail(EngineError::OperationFailed,
             std::string("cannot ") + what + ": the image library failed" + Detail());
    return PixPtr(pix);
}

BoxaPtr Take(BOXA* boxa, const char* what) {
    if (!boxa)
        Fail(EngineError::OperationFailed,
             std::string("cannot ") + what + ": the image library failed" + Detail());
    return BoxaPtr(boxa);
}

void Check(int status, const char* what) {
    if (status != 0)
        Fail(EngineError::OperationFailed,
             std::string("cannot ") + what + ": the image library failed" + Detail());
}

void RouteLeptonicaMessages() {
    static std::once_flag once;
    // Runs once per process, even when several threads arrive together.
    std::call_once(once, [] { leptSetStderrHandler(leptonica_messages::Handler); });
}

} // namespace cleanup
