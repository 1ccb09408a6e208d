/*
 * Wraps Leptonica results for the engine: a null pointer or non-zero status becomes a SystemError
 * carrying ErrorSource, and a good pointer passes into its owner.
 */
#include "imaging/PixChecks.h"

#include "platform/SystemError.h"

#include <allheaders.h>

namespace cleanup {

const char* const ErrorSource = "CleanupLib.CleanupEngine";

namespace {
std::string Detail() {
    const std::string text = imaging::TakeLastMessage();
    return text.empty() ? std::string() : " (" + text + ")";
}
} // namespace

void Fail(int number, const std::string& description) {
    throw SystemError(number, description, ErrorSource);
}

PixPtr Take(PIX* pix, const char* what) {
    // Fail never returns, so only a non-null pix reaches the PixPtr. With what = "rotate the page"
    // the text starts "cannot rotate the page: the image library failed".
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

} // namespace cleanup
