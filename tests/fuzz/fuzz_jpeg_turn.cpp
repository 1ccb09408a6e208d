// Any bytes given to the JPEG turn are turned or refused with the view's
// error, without a crash, a leak or an allocation beyond the pixel limit;
// a JPEG that turns comes back as one that turns back to the same size.
#include "FuzzSeeds.h"
#include "components/imageview/JpegTurn.h"
#include "platform/SystemError.h"

#include <cstdlib>
#include <turbojpeg.h>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzseeds::PlantSeeds(*argc, *argv, true);
    return 0;
}

namespace {
bool SizeOf(const std::vector<uint8_t>& j, int* w, int* h) {
    tjhandle tj = tjInitDecompress();
    int sub = 0, cs = 0;
    const bool ok = tjDecompressHeader3(tj, j.data(), (unsigned long)j.size(), w, h, &sub, &cs) == 0;
    tjDestroy(tj);
    return ok;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const int turns = 1 + data[0] % 3;
    const std::vector<uint8_t> jpeg(data + 1, data + size);
    std::vector<uint8_t> turned;
    try {
        turned = imageview::TurnJpeg(jpeg, turns);
    } catch (const SystemError& e) {
        if (e.number != ErrorNumber::InvalidPicture)
            std::abort();
        return 0;
    }
    int w = 0, h = 0, tw = 0, th = 0;
    if (!SizeOf(jpeg, &w, &h) || !SizeOf(turned, &tw, &th))
        std::abort();
    if (turns % 2 ? (tw != h || th != w) : (tw != w || th != h))
        std::abort();
    return 0;
}
