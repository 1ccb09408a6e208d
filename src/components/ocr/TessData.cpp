#include "components/ocr/TessData.h"

#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <mutex>

namespace TessData {

namespace {
std::mutex g_mutex;
std::string g_folder;

bool HasFile(const std::string& name) {
    std::error_code ec;
    const auto path = std::filesystem::path(Folder()) / (name + ".traineddata");
    return std::filesystem::is_regular_file(path, ec) && std::filesystem::file_size(path, ec) > 0;
}
} // namespace

std::string Folder() {
    {
        std::lock_guard lock(g_mutex);
        if (!g_folder.empty())
            return g_folder;
    }
    if (const char* env = std::getenv("TESSDATA_PREFIX"); env && *env)
        return env;
    return "/usr/share/tesseract-ocr/5/tessdata";
}

void SetFolder(const std::string& folder) {
    std::lock_guard lock(g_mutex);
    g_folder = folder;
}

std::vector<std::string> Languages(const std::string& languages) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= languages.size()) {
        const size_t plus = languages.find('+', start);
        const std::string part =
            languages.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
        if (!part.empty())
            out.push_back(part);
        if (plus == std::string::npos)
            break;
        start = plus + 1;
    }
    return out;
}

bool Has(const std::string& languages) {
    const auto langs = Languages(languages);
    if (langs.empty())
        return false;
    for (const auto& l : langs)
        // A name is a file in the data folder, never a path elsewhere.
        if (l.find('/') != std::string::npos || l.find("..") != std::string::npos || !HasFile(l))
            return false;
    return true;
}

void OnePageOneThread() {
    // Tesseract brings the OpenMP runtime with it when it was built with one;
    // no nested level of threads may start then. The setting belongs to the
    // calling thread.
    using SetLevels = void (*)(int);
    static const auto set = reinterpret_cast<SetLevels>(dlsym(RTLD_DEFAULT, "omp_set_max_active_levels"));
    thread_local bool done = false;
    if (set && !done)
        set(0);
    done = true;
}

bool HasOsd() {
    return HasFile("osd");
}

} // namespace TessData
