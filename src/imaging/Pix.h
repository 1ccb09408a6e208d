#pragma once
#include <memory>
#include <string>

// The one owning wrapper around Leptonica's images and box lists and its
// message handler. Every layer above uses these types, so an image never
// changes hands between two kinds of pointer. Qt Core only: the conversion to
// QImage is in PixImage.h, so the engine links without Qt Gui.
struct Pix;
typedef struct Pix PIX;
struct Boxa;
typedef struct Boxa BOXA;
struct Pixa;
typedef struct Pixa PIXA;

namespace imaging {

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

// Sends Leptonica's messages to a debug logging category instead of stderr
// and remembers the last one of each thread, so a failure can say what went
// wrong. Cheap and safe to call as often as wanted.
void RouteMessages();
// The last message Leptonica gave on this thread (empty when none), and clears it.
std::string TakeLastMessage();

// A description for a failed Leptonica call: the operation and Leptonica's own words.
std::string Failure(const std::string& operation);

} // namespace imaging
