#pragma once
#include "imaging/Pix.h"

#include <string>

// Checked Leptonica calls for the cleanup engine, on the one Pix wrapper:
// every call that can fail is checked at once and turned into an error that
// names the operation, in words an operator understands.
namespace cleanup {

using imaging::BoxaPtr;
using imaging::PixaPtr;
using imaging::PixPtr;

// The source every engine error carries.
extern const char* const ErrorSource;

// Error numbers of the engine besides the file numbers of platform/fs.
namespace EngineError {
constexpr int InvalidArgument = 5;    // a bad operation code or argument
constexpr int OutOfMemory = 7;        // the page is too large to process
constexpr int UnreadableImage = 4453; // not an image, damaged, or a variant we cannot decode
constexpr int OperationFailed = 4460; // the image library failed inside an operation
constexpr int BadSettingsFile = 4461; // a settings file that holds no enhancement settings
} // namespace EngineError

[[noreturn]] void Fail(int number, const std::string& description);

// Takes ownership of a result; throws OperationFailed naming `what` when it is null.
PixPtr Take(PIX* pix, const char* what);
BoxaPtr Take(BOXA* boxa, const char* what);
// Throws OperationFailed naming `what` when a Leptonica status is non-zero.
void Check(int status, const char* what);

// Keeps Leptonica's messages off stderr (they go to the debug log). Safe to call often.
inline void RouteLeptonicaMessages() {
    imaging::RouteMessages();
}

} // namespace cleanup
