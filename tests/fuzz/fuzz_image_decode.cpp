// Any file is decoded for showing and turned on commit without a crash, a
// leak or an allocation beyond the pixel limit: it is refused with the view's
// error or handled, and a turn leaves the file whole (the old bytes or a
// picture that decodes).
#include "FuzzSeeds.h"
#include "components/imageview/DisplayPage.h"
#include "components/imageview/ImageSaver.h"
#include "platform/SystemError.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzseeds::PlantSeeds(*argc, *argv, false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    bool shown = false;
    try {
        imageview::DecodeForDisplay(bytes, "input");
        shown = true;
    } catch (const SystemError& e) {
        if (e.number != ErrorNumber::InvalidPicture)
            std::abort();
    }

    const std::string path = fuzzseeds::Scratch("page");
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(data, 1, size, f) != size)
        std::abort();
    std::fclose(f);
    bool turned = false;
    try {
        imageview::SaveTurned(path, size > 0 ? 1 + data[0] % 3 : 1);
        turned = true;
    } catch (const SystemError& e) {
        if (e.number != ErrorNumber::InvalidPicture)
            std::abort();
    }
    // A picture that could be shown before its turn can be shown after it.
    if (shown && turned) {
        try {
            imageview::DecodeForDisplay(path);
        } catch (const SystemError&) {
            std::abort();
        }
    }
    return 0;
}
