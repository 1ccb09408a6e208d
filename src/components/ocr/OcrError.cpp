/*
 * Turns null pictures and non-zero statuses from Leptonica into a SystemError carrying this
 * layer's source, so that a caller can wrap a call in Check and use its result at once.
 */
#include "components/ocr/OcrError.h"

#include "imaging/Pix.h"
#include "platform/SystemError.h"

#include <allheaders.h>

namespace ocr {

const char* const ErrorSource = "Vantrel.Ocr";

void Fail(int number, const std::string& description) {
    throw SystemError(number, description, ErrorSource);
}

PIX* Check(PIX* pix, const char* what) {
    if (!pix)
        Fail(ErrorNumber::InvalidPicture, imaging::Failure(std::string("cannot ") + what));
    return pix;
}

void Check(int status, const char* what) {
    if (status != 0)
        Fail(ErrorNumber::InvalidPicture, imaging::Failure(std::string("cannot ") + what));
}

} // namespace ocr
