// Any text parses without a crash, and what the parser kept serialises to a
// text that parses back to the same keys and values.
#include "platform/RegistryFile.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    reg::Document doc = reg::Document::Parse(text);
    const std::string out = doc.Serialize();
    reg::Document again = reg::Document::Parse(out);
    if (again.keys.size() != doc.keys.size())
        std::abort();
    for (size_t i = 0; i < doc.keys.size(); ++i) {
        const reg::Key* k = again.Find(doc.keys[i].path);
        if (!k || k->values.size() != doc.keys[i].values.size())
            std::abort();
        for (size_t j = 0; j < k->values.size(); ++j) {
            const reg::Value& a = doc.keys[i].values[j];
            const reg::Value& b = k->values[j];
            if (a.type != b.type || a.data != b.data)
                std::abort();
        }
    }
    return 0;
}
