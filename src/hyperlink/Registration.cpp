/*
 * Writes and removes the registry entries through which hosts find the control, its property page
 * and its type library. Both entry points load the whole store into a document, edit it in memory
 * and save it once at the end, so a failure before the save leaves the store as it was. The small
 * helpers build key paths and set string values in that document.
 */
#include "hyperlink/Registration.h"

#include "hyperlink/RavelleIds.h"
#include "platform/Controls.h"
#include "platform/RegistryFile.h"

namespace ravelle {

namespace {

std::string Id(const ctl::Guid& g) {
    return controls::GuidToString(g).toStdString();
}

std::string Classes(const std::string& sub) {
    return reg::FullPath(reg::HKEY_CLASSES_ROOT, sub);
}

// Creates the key if needed, then replaces the value of that name or appends it, so registering
// again leaves no duplicates. An empty name denotes the key's default value. The data carries a
// closing zero byte: "Ab" is stored as 41 62 00, and an empty string as a single 00.
void SetString(reg::Document& doc, const std::string& sub, const std::string& name,
               const std::string& value) {
    reg::Key& key = doc.Ensure(Classes(sub));
    reg::Value v{name, reg::REG_SZ, std::vector<uint8_t>(value.begin(), value.end())};
    v.data.push_back(0);
    for (reg::Value& existing : key.values) {
        if (existing.name == name) {
            existing = v;
            return;
        }
    }
    key.values.push_back(v);
}

// "/opt/x/lib.so" gives "/opt/x"; a path without a slash gives an empty string.
std::string Folder(const std::string& path) {
    const size_t cut = path.find_last_of('/');
    return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

std::string TypeLibKey() {
    return std::string("TypeLib\\") + Id(LIBID_Ravelle);
}

} // namespace

ctl::HRESULT RegisterServer(const std::string& registryPath, const std::string& libraryPath) {
    reg::Registry registry(registryPath);
    reg::Document doc = registry.Load();
    const std::string clsid = "CLSID\\" + Id(CLSID_HyperLink);
    const std::string page = "CLSID\\" + Id(CLSID_PropertyPage1);
    const std::string lib = TypeLibKey() + "\\" + TypeLibVersion;

    SetString(doc, ProgId, "", "HyperLink");
    SetString(doc, std::string(ProgId) + "\\CLSID", "", Id(CLSID_HyperLink));

    SetString(doc, clsid, "", "HyperLink");
    SetString(doc, clsid + "\\InprocServer32", "", libraryPath);
    SetString(doc, clsid + "\\InprocServer32", "ThreadingModel", "Apartment");
    SetString(doc, clsid + "\\ProgID", "", ProgId);
    SetString(doc, clsid + "\\TypeLib", "", Id(LIBID_Ravelle));
    SetString(doc, clsid + "\\Version", "", TypeLibVersion);
    // The key's presence marks the class as a control; its value stays empty.
    SetString(doc, clsid + "\\Control", "", "");
    SetString(doc, clsid + "\\PropertyPages\\0", "", Id(CLSID_PropertyPage1));

    SetString(doc, page, "", "PropertyPage1");
    SetString(doc, page + "\\InprocServer32", "", libraryPath);
    SetString(doc, page + "\\InprocServer32", "ThreadingModel", "Apartment");

    SetString(doc, lib, "", TypeLibName);
    SetString(doc, lib + "\\" + TypeLibLocale + "\\linux", "", libraryPath);
    SetString(doc, lib + "\\FLAGS", "", "2");
    SetString(doc, lib + "\\HELPDIR", "", Folder(libraryPath));

    return registry.Save(doc) ? ctl::S_OK : ctl::SELFREG_E_CLASS;
}

ctl::HRESULT UnregisterServer(const std::string& registryPath) {
    reg::Registry registry(registryPath);
    reg::Document doc = registry.Load();
    // The |= operator does not short-circuit, so every removal runs even after an earlier one has
    // succeeded.
    bool changed = doc.RemoveTree(Classes(ProgId));
    changed |= doc.RemoveTree(Classes("CLSID\\" + Id(CLSID_HyperLink)));
    changed |= doc.RemoveTree(Classes("CLSID\\" + Id(CLSID_PropertyPage1)));
    changed |= doc.RemoveTree(Classes(TypeLibKey() + "\\" + TypeLibVersion));
    // The type library's own key goes too once no other version is left under it.
    const std::string libKey = Classes(TypeLibKey());
    // This runs after our version's tree is gone, so what is still found below the key belongs to
    // something else. The backslash in the comparison keeps a sibling whose name merely starts the
    // same from matching.
    bool otherVersions = false;
    for (const reg::Key& k : doc.keys)
        otherVersions |= k.path.size() > libKey.size() + 1 && doc.HasKeyOrChild(libKey) &&
                         k.path.compare(0, libKey.size() + 1, libKey + "\\") == 0;
    if (!otherVersions)
        changed |= doc.RemoveTree(libKey);
    // With nothing removed there is nothing to save, so unregistering twice succeeds without
    // rewriting the store.
    if (!changed)
        return ctl::S_OK;
    return registry.Save(doc) ? ctl::S_OK : ctl::SELFREG_E_CLASS;
}

} // namespace ravelle
