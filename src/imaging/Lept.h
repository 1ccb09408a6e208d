#pragma once
#include <QImage>
#include <memory>
#include <string>

// Small RAII and conversion helpers around Leptonica, private to the image view.
struct Pix;
typedef struct Pix PIX;

namespace lept {

struct PixDeleter {
    void operator()(PIX* p) const;
};
using PixPtr = std::unique_ptr<PIX, PixDeleter>;

// Sends Leptonica's messages to a debug logging category instead of stderr
// and remembers the last one, so a failure can say what went wrong. Safe to
// call more than once.
void RouteMessages();
// The last message Leptonica gave on this thread (empty when none), and clears it.
std::string TakeLastMessage();

// A description for a failed Leptonica call: the operation and Leptonica's own words.
std::string Failure(const std::string& operation);

// Converts a 1, 8 or 32 bpp image without colormap into a QImage: 1 bpp as
// Format_Mono (black ink on white), 8 bpp as Format_Grayscale8, 32 bpp as Format_RGB32.
QImage ToQImage(PIX* pix);

} // namespace lept
