#include "platform/RegistryFile.h"

#include <cstdlib>

// The machine-wide layers beneath the user's settings file.
namespace reg {

std::vector<std::string> Registry::SystemPaths() {
    if (const char* p = std::getenv("VANTREL_SYSTEM_REGISTRY"))
        return *p ? std::vector<std::string>{p} : std::vector<std::string>{};
    if (const char* p = std::getenv("VANTREL_REGISTRY"); p && *p)
        return {};
    std::string dirs = "/etc/xdg";
    if (const char* x = std::getenv("XDG_CONFIG_DIRS"); x && *x)
        dirs = x;
    std::vector<std::string> paths;
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t colon = dirs.find(':', start);
        std::string dir = dirs.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        // Only absolute folders count; a relative one would depend on where the program was started.
        if (!dir.empty() && dir.front() == '/')
            paths.push_back(dir + "/Orbisan/registry.reg");
        if (colon == std::string::npos)
            break;
        start = colon + 1;
    }
    return paths;
}

Document Registry::LoadLayered() const {
    Document doc;
    for (auto it = m_systemPaths.rbegin(); it != m_systemPaths.rend(); ++it)
        doc.Overlay(Registry(*it, {}).Load());
    doc.Overlay(Load());
    return doc;
}

} // namespace reg
