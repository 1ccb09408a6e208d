/*
 * Finds the library registered for a control class and loads it into the process. A ProgID leads
 * to a CLSID, the CLSID to a library path, and LoadLibrary turns that path into checked entry
 * points. Registry data is read afresh at each lookup, while loaded libraries are kept for the
 * life of the process. Failures are raised as SystemError, except in GuidFromString, which returns
 * false.
 */
#include "platform/Controls.h"

#include "platform/RegistryFile.h"

#include <QFile>
#include <QFileInfo>
#include <dlfcn.h>
#include <map>

// Class registrations in the store, and loading the libraries they name.
namespace controls {

namespace {

constexpr int CantCreateObject = 429;
constexpr int FileNotFound = 53;
constexpr int DllLoadError = 48;
constexpr int NoEntryPoint = 453;

// A missing key, a missing value and a value of another type all give an empty string, so callers
// can pass a lookup result straight in and test only the text.
std::string StringValue(const reg::Key* key, const std::string& name) {
    if (!key)
        return {};
    for (const reg::Value& v : key->values) {
        if (v.type != reg::REG_SZ || v.name != name)
            continue;
        std::string s(v.data.begin(), v.data.end());
        // String data may be stored with its terminating NULs, which would otherwise become part
        // of the path or the CLSID.
        while (!s.empty() && s.back() == '\0')
            s.pop_back();
        return s;
    }
    return {};
}

// Callers keep the document alive for as long as they use the returned key.
const reg::Key* ClassesKey(const reg::Document& doc, const QString& sub) {
    return doc.Find(reg::FullPath(reg::HKEY_CLASSES_ROOT, sub.toStdString()));
}

} // namespace

QString GuidToString(const ctl::Guid& g) {
    // Fixed widths keep leading zeros, so that GuidFromString accepts the result: IID_IDispatch
    // gives {101DDB37-0B4B-4D44-8E57-152E508E67BF}.
    return QString::asprintf("{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.Data1, g.Data2, g.Data3,
                             g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5],
                             g.Data4[6], g.Data4[7]);
}

bool GuidFromString(const QString& text, ctl::Guid* guid) {
    QString t = text.trimmed();
    // Braces are optional but must come as a pair; a single one stays in the text and fails the
    // length check.
    if (t.startsWith('{') && t.endsWith('}'))
        t = t.mid(1, t.size() - 2);
    const QStringList parts = t.split('-');
    static const int lengths[] = {8, 4, 4, 4, 12};
    if (parts.size() != 5)
        return false;
    for (int i = 0; i < 5; ++i) {
        if (parts[i].size() != lengths[i])
            return false;
        for (QChar c : parts[i])
            if (!c.isDigit() && !(c.toLower() >= 'a' && c.toLower() <= 'f'))
                return false;
    }
    ctl::Guid g{};
    g.Data1 = parts[0].toUInt(nullptr, 16);
    g.Data2 = uint16_t(parts[1].toUInt(nullptr, 16));
    g.Data3 = uint16_t(parts[2].toUInt(nullptr, 16));
    // The last two groups together hold the eight bytes of Data4, two digits each: "8E57" and
    // "152E508E67BF" give 0x8E, 0x57, 0x15 and so on. The caller's guid is written only after all
    // checks have passed.
    const QString tail = parts[3] + parts[4];
    for (int i = 0; i < 8; ++i)
        g.Data4[i] = uint8_t(tail.mid(i * 2, 2).toUInt(nullptr, 16));
    *guid = g;
    return true;
}

ClassEntry FindClassById(const std::string& registryPath, const QString& clsid) {
    const reg::Document doc = reg::Registry(registryPath).LoadLayered();
    const reg::Key* server = ClassesKey(doc, "CLSID\\" + clsid + "\\InprocServer32");
    const std::string path = StringValue(server, "");
    if (path.empty())
        throw SystemError(CantCreateObject,
                          "ActiveX component can't create object: the class " + clsid.toStdString() +
                              " has no registered library",
                          "Vantrel");
    // A class without a ProgID is accepted and gets an empty one; only the library path is
    // required.
    return {QString::fromStdString(StringValue(ClassesKey(doc, "CLSID\\" + clsid + "\\ProgID"), "")), clsid,
            QString::fromStdString(path)};
}

ClassEntry FindClass(const std::string& registryPath, const QString& progId) {
    const reg::Document doc = reg::Registry(registryPath).LoadLayered();
    const std::string clsid = StringValue(ClassesKey(doc, progId + "\\CLSID"), "");
    ctl::Guid g;
    // The text must parse as a GUID before it is used to build the next key path; the parsed value
    // itself is not needed.
    if (clsid.empty() || !GuidFromString(QString::fromStdString(clsid), &g))
        throw SystemError(CantCreateObject,
                          "ActiveX component can't create object: " + progId.toStdString() +
                              " is not registered",
                          "Vantrel");
    ClassEntry entry = FindClassById(registryPath, QString::fromStdString(clsid));
    // The name asked for replaces the one registered under the CLSID, which may differ or be
    // absent.
    entry.progId = progId;
    return entry;
}

const Library& LoadLibrary(const QString& fullPath) {
    static std::map<QString, Library> loaded;
    // The path text is the key, so a library is loaded and checked once per spelling. Failures are
    // not stored, and a later call tries again.
    if (auto it = loaded.find(fullPath); it != loaded.end())
        return it->second;
    const std::string where = fullPath.toStdString();
    // dlopen searches the library path for names without a folder; only the
    // registered file itself may be loaded.
    if (!QFileInfo(fullPath).isAbsolute())
        throw SystemError(DllLoadError, "Error in loading DLL: " + where + " is not a full path", "Vantrel");
    if (!QFileInfo(fullPath).isFile())
        throw SystemError(FileNotFound, "File not found: " + where, "Vantrel");
    // RTLD_NOW makes an unresolved symbol fail here instead of in the middle of a later call, and
    // RTLD_LOCAL keeps the library's symbols from being used by libraries loaded after it.
    void* handle = dlopen(QFile::encodeName(fullPath).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        throw SystemError(DllLoadError,
                          "Error in loading DLL " + where + ": " + (why ? why : "unknown error"), "Vantrel");
    }
    auto serverInfo = reinterpret_cast<DllServerInfoFn>(dlsym(handle, "DllServerInfo"));
    const ctl::ServerInfo* info = serverInfo ? serverInfo() : nullptr;
    // The version is checked before any class is requested, since the interfaces of another
    // version could not be called correctly.
    if (!info || info->abiVersion != ctl::AbiVersion) {
        dlclose(handle);
        throw SystemError(CantCreateObject, where + " is not a control library of this program", "Vantrel");
    }
    Library lib;
    lib.path = fullPath;
    // This points into the library, so the handle must stay open once loading has succeeded.
    lib.info = info;
    lib.getClassObject = reinterpret_cast<DllGetClassObjectFn>(dlsym(handle, "DllGetClassObject"));
    // This export is optional and may be null, so test it before calling.
    lib.canUnloadNow = reinterpret_cast<DllCanUnloadNowFn>(dlsym(handle, "DllCanUnloadNow"));
    if (!lib.getClassObject) {
        dlclose(handle);
        throw SystemError(NoEntryPoint, "Can't find DLL entry point DllGetClassObject in " + where,
                          "Vantrel");
    }
    // References to map elements stay valid when others are added, so callers may keep the result.
    return loaded.emplace(fullPath, lib).first->second;
}

} // namespace controls
