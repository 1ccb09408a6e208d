// vantrel-regsvr [/u] [/s] [--system] PATH: registers (or with /u
// unregisters) a control library in the registry store by calling its own
// entry point; with --system in the machine-wide store every user reads.
#include "platform/ControlAbi.h"
#include "platform/RegistryFile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <string>
#include <sys/stat.h>

namespace {

int Usage() {
    std::fprintf(stderr, "usage: vantrel-regsvr [/u] [/s] [--system] PATH\n"
                         "  registers the control library PATH in the registry store\n"
                         "  (VANTREL_REGISTRY, else ~/.config/Orbisan/registry.reg)\n"
                         "  /u        unregisters it instead\n"
                         "  /s        prints nothing\n"
                         "  --system  uses the machine-wide store every user reads beneath their own\n"
                         "            (VANTREL_SYSTEM_REGISTRY, else the first folder of XDG_CONFIG_DIRS,\n"
                         "            default /etc/xdg, followed by /Orbisan/registry.reg)\n");
    return 1;
}

// The library writes where VANTREL_REGISTRY points; for the machine-wide
// store that is the file every user's reads see first beneath their own.
bool UseSystemStore(bool silent, std::string* where) {
    const std::vector<std::string> layers = reg::Registry::SystemPaths();
    if (layers.empty()) {
        if (!silent)
            std::fprintf(
                stderr, "vantrel-regsvr: no machine-wide store is read: name one with "
                        "VANTREL_SYSTEM_REGISTRY (while VANTREL_REGISTRY is set, none is read without it)\n");
        return false;
    }
    *where = layers.front();
    return setenv("VANTREL_REGISTRY", where->c_str(), 1) == 0;
}

std::string Folder(const std::string& file) {
    const size_t cut = file.find_last_of('/');
    return cut == std::string::npos || cut == 0 ? std::string() : file.substr(0, cut);
}

bool IsFolder(const std::string& path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The deepest folder of the file's path that exists now.
std::string ExistingFolder(const std::string& file) {
    std::string folder = Folder(file);
    while (!folder.empty() && !IsFolder(folder))
        folder = Folder(folder);
    return folder;
}

// Every user must be able to read the machine-wide store, whatever the
// installing administrator's umask; only the folders made for it are opened up.
void MakeWorldReadable(const std::string& file, const std::string& existedBefore) {
    for (std::string folder = Folder(file); folder.size() > existedBefore.size(); folder = Folder(folder))
        ::chmod(folder.c_str(), 0755);
    ::chmod(file.c_str(), 0644);
}

bool Is(const char* arg, const char* flag) {
    return (arg[0] == '/' || arg[0] == '-') && strcasecmp(arg + 1, flag) == 0;
}

} // namespace

int main(int argc, char** argv) {
    bool unregister = false, silent = false, machineWide = false;
    const char* path = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (Is(argv[i], "u"))
            unregister = true;
        else if (Is(argv[i], "s"))
            silent = true;
        else if (std::strcmp(argv[i], "--system") == 0)
            machineWide = true;
        else if (!path)
            path = argv[i];
        else
            return Usage();
    }
    if (!path)
        return Usage();
    std::string systemStore;
    if (machineWide && !UseSystemStore(silent, &systemStore))
        return 2;
    const std::string existedBefore = ExistingFolder(systemStore);
    // dlopen searches the library path for a bare name: always hand it a full path.
    char full[PATH_MAX];
    if (!realpath(path, full)) {
        if (!silent)
            std::fprintf(stderr, "vantrel-regsvr: %s: %s\n", path, std::strerror(errno));
        return 3;
    }
    void* handle = dlopen(full, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        if (!silent)
            std::fprintf(stderr, "vantrel-regsvr: the library %s could not be loaded: %s\n", full, dlerror());
        return 3;
    }
    const char* entry = unregister ? "DllUnregisterServer" : "DllRegisterServer";
    auto fn = reinterpret_cast<DllRegisterServerFn>(dlsym(handle, entry));
    if (!fn) {
        if (!silent)
            std::fprintf(stderr, "vantrel-regsvr: %s was loaded but has no entry point %s\n", full, entry);
        return 4;
    }
    const ctl::HRESULT hr = fn();
    if (hr != ctl::S_OK) {
        if (!silent)
            std::fprintf(stderr, "vantrel-regsvr: %s in %s failed with error 0x%08X\n", entry, full,
                         unsigned(hr));
        return 5;
    }
    if (machineWide)
        MakeWorldReadable(systemStore, existedBefore);
    if (!silent)
        std::printf("%s in %s succeeded%s%s.\n", entry, full, machineWide ? " in " : "", systemStore.c_str());
    return 0;
}
