#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The registry, kept in a per-user text file in the REGEDIT4 export format.
// Same key paths, value names and value types as the system registry; every
// call reads the file afresh and every change replaces it atomically, so the
// store keeps no state between calls and two running copies never leave the
// file half written (the last one to save wins). Reads also see machine-wide
// files beneath the user's, so that an administrator's install serves every
// user; a value in the user's file wins, and changes go to the user's file.
namespace reg {

enum Root { HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS, HKEY_CURRENT_CONFIG };

constexpr uint32_t REG_NONE = 0;
constexpr uint32_t REG_SZ = 1;
constexpr uint32_t REG_EXPAND_SZ = 2;
constexpr uint32_t REG_BINARY = 3;
constexpr uint32_t REG_DWORD = 4;
constexpr uint32_t REG_MULTI_SZ = 7;

constexpr long ERROR_SUCCESS = 0;
constexpr long ERROR_FILE_NOT_FOUND = 2;
constexpr long ERROR_ACCESS_DENIED = 5;
constexpr long ERROR_INVALID_HANDLE = 6;
constexpr long ERROR_MORE_DATA = 234;

struct Value {
    std::string name; // "" is the key's default value ("@")
    uint32_t type = REG_NONE;
    std::vector<uint8_t> data;
};

struct Key {
    std::string path; // full path with the root's name, as first written
    std::vector<Value> values;
};

// The parsed file. Lines that cannot be understood are skipped.
struct Document {
    std::vector<Key> keys;

    static Document Parse(const std::string& text);
    std::string Serialize() const;

    Key* Find(const std::string& fullPath);
    const Key* Find(const std::string& fullPath) const;
    bool HasKeyOrChild(const std::string& fullPath) const;
    Key& Ensure(const std::string& fullPath); // with every missing parent
    bool RemoveTree(const std::string& fullPath);
    // Values of `above` replace those of the same name; its other keys are added.
    void Overlay(const Document& above);
};

std::string RootName(Root root);
std::string FullPath(Root root, const std::string& subKey);

// A key handle as the primitives pass it around.
struct HKEY {
    std::string fullPath;
    bool open = false;
};

class Registry {
public:
    explicit Registry(std::string filePath, std::vector<std::string> systemPaths = SystemPaths());
    // $VANTREL_REGISTRY, else $XDG_CONFIG_HOME/Orbisan/registry.reg, else ~/.config/Orbisan/registry.reg.
    static std::string DefaultPath();
    // The machine-wide files, most important first: $VANTREL_SYSTEM_REGISTRY
    // alone when it is set (set but empty: none); else none when
    // $VANTREL_REGISTRY is set, so that a store of a test's own stays its own;
    // else Orbisan/registry.reg in each folder of $XDG_CONFIG_DIRS (default /etc/xdg).
    static std::vector<std::string> SystemPaths();
    const std::string& FilePath() const { return m_path; }
    const std::vector<std::string>& SystemLayers() const { return m_systemPaths; }

    long RegOpenKey(Root root, const std::string& subKey, HKEY* result) const;
    long RegCreateKey(Root root, const std::string& subKey, HKEY* result);
    // data == nullptr asks for type and size only; *size is the buffer size in, the data size out.
    long RegQueryValueEx(const HKEY& key, const std::string& name, uint32_t* type, uint8_t* data,
                         uint32_t* size) const;
    long RegSetValueEx(const HKEY& key, const std::string& name, uint32_t type, const uint8_t* data,
                       uint32_t size);
    long RegDeleteValue(const HKEY& key, const std::string& name);
    long RegDeleteKey(Root root, const std::string& subKey); // the key and everything below it
    long RegCloseKey(HKEY& key) const;

    // The user's own file, which every change rewrites.
    Document Load() const;
    // What reads see: the machine-wide files with the user's file over them.
    // Never saved: a save would copy the machine's values into the user's file.
    Document LoadLayered() const;
    bool Save(const Document& doc);

private:
    std::string m_path;
    std::vector<std::string> m_systemPaths;
};

} // namespace reg
