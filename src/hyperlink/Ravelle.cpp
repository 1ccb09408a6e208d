// The library's exports: the four in-process server entry points and the
// record a host reads before it calls anything else.
#include "hyperlink/HyperLink.h"
#include "hyperlink/PropertyPage1.h"
#include "hyperlink/RavelleIds.h"
#include "hyperlink/Registration.h"
#include "platform/RegistryFile.h"

#include <QApplication>
#include <climits>
#include <dlfcn.h>
#include <stdlib.h>
#include <string>

// C linkage keeps the names unmangled so that a host can look them up by name, and default
// visibility exports them even when the library is built with hidden symbols.
#define RAVELLE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

bool SameAny(const ctl::Guid& iid, std::initializer_list<ctl::Guid> ids) {
    for (const ctl::Guid& g : ids)
        if (g == iid)
            return true;
    return false;
}

class HyperLinkFactory : public ctl::IClassFactory {
public:
    // The interface and the application are checked before anything is constructed, so a refused
    // request creates no widget. After the null check, *out stays null on these early refusals.
    ctl::HRESULT CreateInstance(const ctl::Guid& iid, ctl::IControlSite* site, void* parent,
                                void** out) override {
        if (!out)
            return ctl::E_POINTER;
        *out = nullptr;
        if (!SameAny(iid, {ctl::IID_IControl, ctl::IID_IDispatch, ravelle::IID__HyperLink,
                           ravelle::IID__HyperLink_1, ravelle::IID__HyperLink_2}))
            return ctl::E_NOINTERFACE;
        // The cast also fails for a plain QCoreApplication or QGuiApplication, not just when no
        // application exists.
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            return ctl::E_FAIL; // widgets need the host's QApplication
        try {
            // The parent crosses the interface as void*, so it must have been a QWidget* exactly;
            // the cast cannot check or adjust it.
            auto* control = new HyperLink(site, static_cast<QWidget*>(parent));
            return control->QueryInterface(iid, out);
        } catch (...) {
            return ctl::E_FAIL;
        }
    }
};

// Makes property pages. The site argument is ignored here, because a page gets its own kind of
// site later through SetPageSite.
class PageFactory : public ctl::IClassFactory {
public:
    ctl::HRESULT CreateInstance(const ctl::Guid& iid, ctl::IControlSite*, void* parent, void** out) override {
        if (!out)
            return ctl::E_POINTER;
        *out = nullptr;
        if (!SameAny(iid, {ctl::IID_IPropertyPage, ravelle::IID__PropertyPage1}))
            return ctl::E_NOINTERFACE;
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            return ctl::E_FAIL;
        // PropertyPage1 has QWidget as its first base, so the pointer is converted to
        // IPropertyPage before it is stored as void*. Both accepted identifiers get this same
        // pointer.
        try {
            *out = static_cast<ctl::IPropertyPage*>(new PropertyPage1(static_cast<QWidget*>(parent)));
            return ctl::S_OK;
        } catch (...) {
            return ctl::E_FAIL;
        }
    }
};

// Both factories are static and stateless. Callers get plain pointers to them that are not counted
// by DllCanUnloadNow, so such a pointer must not be used after the library is unloaded.
HyperLinkFactory g_hyperLinkFactory;
PageFactory g_pageFactory;

const ctl::ServerInfo g_info = {ctl::AbiVersion,         ravelle::FileDescription, ravelle::ProductName,
                                ravelle::FileVersion,    ravelle::VersionMajor,    ravelle::VersionMinor,
                                ravelle::VersionRevision};

// The full path of this library as it was loaded.
std::string OwnPath() {
    // The address of g_info lies inside this library, which lets dladdr name the file it was
    // loaded from.
    Dl_info info{};
    if (!dladdr(static_cast<const void*>(&g_info), &info) || !info.dli_fname)
        return {};
    char resolved[PATH_MAX];
    if (realpath(info.dli_fname, resolved))
        return resolved;
    // The loader's own name may be relative; DllRegisterServer refuses it in that case.
    return info.dli_fname;
}

} // namespace

RAVELLE_EXPORT const ctl::ServerInfo* DllServerInfo() {
    return &g_info;
}

RAVELLE_EXPORT ctl::HRESULT DllGetClassObject(const ctl::Guid* clsid, const ctl::Guid* iid, void** out) {
    if (!clsid || !iid || !out)
        return ctl::E_POINTER;
    *out = nullptr;
    // Only the factory interface is served here; the object's own interface is requested later, in
    // CreateInstance.
    if (!(*iid == ctl::IID_IClassFactory))
        return ctl::E_NOINTERFACE;
    if (*clsid == ravelle::CLSID_HyperLink)
        *out = static_cast<ctl::IClassFactory*>(&g_hyperLinkFactory);
    else if (*clsid == ravelle::CLSID_PropertyPage1)
        *out = static_cast<ctl::IClassFactory*>(&g_pageFactory);
    else
        return ctl::CLASS_E_CLASSNOTAVAILABLE;
    return ctl::S_OK;
}

RAVELLE_EXPORT ctl::HRESULT DllCanUnloadNow() {
    return HyperLink::LiveObjects() == 0 && PropertyPage1::LiveObjects() == 0 ? ctl::S_OK : ctl::S_FALSE;
}

RAVELLE_EXPORT ctl::HRESULT DllRegisterServer() {
    const std::string path = OwnPath();
    // The path is stored for hosts with other working directories, so only an absolute one is
    // usable.
    if (path.empty() || path.front() != '/')
        return ctl::SELFREG_E_CLASS;
    try {
        return ravelle::RegisterServer(reg::Registry::DefaultPath(), path);
    } catch (...) {
        return ctl::SELFREG_E_CLASS;
    }
}

// Needs no library path, since the keys to remove follow from the identifiers alone.
RAVELLE_EXPORT ctl::HRESULT DllUnregisterServer() {
    try {
        return ravelle::UnregisterServer(reg::Registry::DefaultPath());
    } catch (...) {
        return ctl::SELFREG_E_CLASS;
    }
}
