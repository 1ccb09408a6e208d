// Any settings file is read without a crash: refused with the engine's
// settings error, or read into settings that are all in range and that the
// engine writes back into a file reading as the same settings.
#include "FuzzSeeds.h"
#include "components/cleanup/CleanupSettings.h"
#include "imaging/PixChecks.h"
#include "platform/SystemError.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(data, 1, size, f) != size)
        std::abort();
    std::fclose(f);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string in = fuzzseeds::Scratch("in.ini"), out = fuzzseeds::Scratch("out.ini");
    WriteFile(in, data, size);
    CleanupSettings s;
    try {
        QStringList notes;
        s = ReadSettingsFile(in, &notes);
    } catch (const SystemError& e) {
        if (e.number != cleanup::EngineError::BadSettingsFile)
            std::abort();
        return 0;
    }
    CleanupSettings clamped = s;
    if (!ClampSettings(clamped).isEmpty() || !(clamped == s))
        std::abort();
    WriteSettingsFile(out, s);
    QStringList notes;
    const CleanupSettings back = ReadSettingsFile(out, &notes);
    if (!(back == s) || !notes.isEmpty())
        std::abort();
    return 0;
}
