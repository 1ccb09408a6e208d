#pragma once
#include <memory>
#include <string>

struct Pix;
typedef struct Pix PIX;
struct Boxa;
typedef struct Boxa BOXA;
struct Pixa;
typedef struct Pixa PIXA;

// Ownership and error checks around Leptonica for the cleanup engine. Every
// call that can fail is checked at once and turned into an error that names
// the operation, in words an operator understands.
namespace cleanup {

struct PixDeleter {
    void operator()(PIX* p) const;
};
struct BoxaDeleter {
    void operator()(BOXA* b) const;
};
struct PixaDeleter {
    void operator()(PIXA* p) const;
};
using PixPtr = std::unique_ptr<PIX, PixDeleter>;
using BoxaPtr = std::unique_ptr<BOXA, BoxaDeleter>;
using PixaPtr = std::unique_ptr<PIXA, PixaDeleter>;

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
void RouteLeptonicaMessages();

} // namespace cleanup
