#pragma once
#include <string>

struct Pix;
typedef struct Pix PIX;

// Errors of the recognition layer: a SystemError with this layer's source,
// naming the operation and Leptonica's or Tesseract's own words.
namespace ocr {

extern const char* const ErrorSource;

[[noreturn]] void Fail(int number, const std::string& description);
// Throws when a Leptonica result is null; returns it otherwise.
PIX* Check(PIX* pix, const char* what);
// Throws when a Leptonica status is non-zero.
void Check(int status, const char* what);

} // namespace ocr
