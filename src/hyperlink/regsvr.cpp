// vantrel-regsvr [/u] [/s] PATH: registers (or with /u unregisters) a
// control library in the registry store by calling its own entry point.
#include "platform/ControlAbi.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <string>

namespace {

int Usage() {
    std::fprintf(stderr, "usage: vantrel-regsvr [/u] [/s] PATH\n"
                         "  registers the control library PATH in the registry store\n"
                         "  (VANTREL_REGISTRY, else ~/.config/Orbisan/registry.reg)\n"
                         "  /u  unregisters it instead\n"
                         "  /s  prints nothing\n");
    return 1;
}

bool Is(const char* arg, const char* flag) {
    return (arg[0] == '/' || arg[0] == '-') && strcasecmp(arg + 1, flag) == 0;
}

} // namespace

int main(int argc, char** argv) {
    bool unregister = false, silent = false;
    const char* path = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (Is(argv[i], "u"))
            unregister = true;
        else if (Is(argv[i], "s"))
            silent = true;
        else if (!path)
            path = argv[i];
        else
            return Usage();
    }
    if (!path)
        return Usage();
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
    if (!silent)
        std::printf("%s in %s succeeded.\n", entry, full);
    return 0;
}
