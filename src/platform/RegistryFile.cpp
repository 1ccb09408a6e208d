/*
 * Turns registry calls into edits of a text file and back. Document::Parse reads the text into
 * keys and values, Serialize writes them out again, and the small parsers and quoting helpers
 * above them are matched so that what one writes the other can read. The Registry methods that
 * change something go through Load, edit the Document and Save; opening and querying go through
 * LoadLayered instead, so a key can be readable without being in the user's file. Paths are built
 * by FullPath and compared without regard to case, and a handle carries just a path and an open
 * flag.
 */
#include "platform/RegistryFile.h"

#include "platform/Fs.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

namespace reg {

namespace {

// The size test comes first because std::equal reads as many bytes from b as a has. The lambda
// takes unsigned char since tolower is undefined for negative values, which bytes above 0x7f would
// be where char is signed. Folding goes byte by byte, not by whole UTF-8 characters.
bool EqualsNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    // Text made only of blanks ends here, so the search from the end below always finds something.
    if (b == std::string::npos)
        return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

bool ValidUtf8(const std::vector<uint8_t>& d, size_t n) {
    size_t i = 0;
    while (i < n) {
        uint8_t c = d[i];
        // The lead byte gives the number of continuation bytes: 0xC3 >> 5 is 6, so one more must
        // follow. A continuation byte in lead position, such as 0x80, matches no pattern and gives
        // -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // A sequence cut off by the end is refused before its bytes are read: with n = 1 and a
        // lone 0xC3, 0 + 1 >= 1 fails the text. The added 1 lets a plain ASCII byte stand in the
        // last place.
        if (extra < 0 || i + extra >= n + (extra == 0 ? 1 : 0))
            return false;
        for (int k = 1; k <= extra; ++k)
            if ((d[i + k] & 0xC0) != 0x80)
                return false;
        i += extra + 1;
    }
    return true;
}

// A REG_SZ is written as a quoted string only when that round-trips exactly.
bool PrintableString(const Value& v) {
    // ParseData appends exactly one zero byte to a quoted string, so data without that terminator
    // would come back changed. It goes out as hex(1) instead.
    if (v.type != REG_SZ || v.data.empty() || v.data.back() != 0)
        return false;
    const size_t n = v.data.size() - 1;
    // Control bytes are refused because a line break would split the entry in two; this also
    // catches a zero inside the string.
    for (size_t i = 0; i < n; ++i)
        if (v.data[i] < 0x20 || v.data[i] == 0x7f)
            return false;
    return ValidUtf8(v.data, n);
}

std::string Quote(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        // Only the backslash and the quote need escaping, the two characters Unquote treats
        // specially: C:\a becomes "C:\\a".
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

// Reads a quoted string starting at s[pos] == '"'; returns false on a malformed one.
bool Unquote(const std::string& s, size_t& pos, std::string& out) {
    if (pos >= s.size() || s[pos] != '"')
        return false;
    ++pos;
    out.clear();
    while (pos < s.size()) {
        char c = s[pos++];
        // Whatever follows a backslash is taken as it stands, so \" gives a quote and \n gives the
        // letter n, not a line break.
        if (c == '\\' && pos < s.size()) {
            out += s[pos++];
        } else if (c == '"') {
            // pos now stands just past the closing quote, where Parse looks for '=' and ParseData
            // checks that nothing but blanks follows.
            return true;
        } else {
            out += c;
        }
    }
    return false;
}

bool ParseHexBytes(const std::string& text, std::vector<uint8_t>& out) {
    out.clear();
    std::string t = text;
    t.erase(std::remove_if(t.begin(), t.end(), [](char c) { return c == ' ' || c == '\t'; }), t.end());
    // An empty list is valid and means a value with no data, which HexLine writes as a bare
    // prefix.
    if (t.empty())
        return true;
    size_t start = 0;
    // The bound includes t.size() so that a trailing comma is noticed: "01," leaves start at 3,
    // the item there is empty and the list is refused.
    while (start <= t.size()) {
        size_t comma = t.find(',', start);
        std::string item = t.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (item.empty() || item.size() > 2 || !std::all_of(item.begin(), item.end(), ::isxdigit))
            return false;
        out.push_back(static_cast<uint8_t>(std::strtoul(item.c_str(), nullptr, 16)));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return true;
}

bool ParseData(const std::string& text, Value& v) {
    if (!text.empty() && text[0] == '"') {
        size_t pos = 0;
        std::string s;
        if (!Unquote(text, pos, s) || !Trim(text.substr(pos)).empty())
            return false;
        v.type = REG_SZ;
        v.data.assign(s.begin(), s.end());
        v.data.push_back(0);
        return true;
    }
    // rfind with position 0 can match only at the start, so it serves as a prefix test.
    if (text.rfind("dword:", 0) == 0) {
        std::string hex = text.substr(6);
        if (hex.empty() || hex.size() > 8 || !std::all_of(hex.begin(), hex.end(), ::isxdigit))
            return false;
        uint32_t n = static_cast<uint32_t>(std::strtoul(hex.c_str(), nullptr, 16));
        v.type = REG_DWORD;
        // The data is kept low byte first, whatever the host's byte order: dword:00000102 becomes
        // 02 01 00 00.
        v.data = {uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24)};
        return true;
    }
    if (text.rfind("hex", 0) == 0) {
        size_t colon = text.find(':');
        if (colon == std::string::npos)
            return false;
        // The type sits between "hex" and the colon. For "hex(7):" the colon is at 6, kind is
        // "(7)" and num is "7", read as hexadecimal; a plain "hex:" leaves kind empty and means
        // REG_BINARY.
        std::string kind = text.substr(3, colon - 3);
        uint32_t type = REG_BINARY;
        if (!kind.empty()) {
            if (kind.size() < 3 || kind.front() != '(' || kind.back() != ')')
                return false;
            std::string num = kind.substr(1, kind.size() - 2);
            if (num.empty() || !std::all_of(num.begin(), num.end(), ::isxdigit))
                return false;
            type = static_cast<uint32_t>(std::strtoul(num.c_str(), nullptr, 16));
        }
        v.type = type;
        return ParseHexBytes(text.substr(colon + 1), v.data);
    }
    return false;
}

std::string HexLine(const std::string& prefix, const std::vector<uint8_t>& data) {
    static const char* digits = "0123456789abcdef";
    std::string out = prefix;
    size_t lineLen = out.size();
    for (size_t i = 0; i < data.size(); ++i) {
        std::string item{digits[data[i] >> 4], digits[data[i] & 15]};
        if (i + 1 < data.size())
            item += ',';
        // Lines are folded to 77 characters before the backslash. With the prefix "a"=hex: of 8
        // characters and 3 for each byte, 23 bytes fill the first line (8 + 69 = 77) and the next
        // one wraps. The last byte is never moved to a line of its own. Parse joins the pieces
        // again.
        if (lineLen + item.size() > 77 && i + 1 < data.size()) {
            out += "\\\n  ";
            lineLen = 2;
        }
        out += item;
        lineLen += item.size();
    }
    return out;
}

} // namespace

std::string RootName(Root root) {
    switch (root) {
    case HKEY_CLASSES_ROOT:
        return "HKEY_CLASSES_ROOT";
    case HKEY_CURRENT_USER:
        return "HKEY_CURRENT_USER";
    case HKEY_LOCAL_MACHINE:
        return "HKEY_LOCAL_MACHINE";
    case HKEY_USERS:
        return "HKEY_USERS";
    case HKEY_CURRENT_CONFIG:
        return "HKEY_CURRENT_CONFIG";
    }
    // Reached only for a number outside the enumeration.
    return "HKEY_LOCAL_MACHINE";
}

std::string FullPath(Root root, const std::string& subKey) {
    std::string sub = subKey;
    while (!sub.empty() && sub.front() == '\\')
        sub.erase(sub.begin());
    while (!sub.empty() && sub.back() == '\\')
        sub.pop_back();
    return sub.empty() ? RootName(root) : RootName(root) + "\\" + sub;
}

Document Document::Parse(const std::string& text) {
    Document doc;
    Key* current = nullptr;
    std::vector<std::string> lines;
    {
        std::string line;
        // The index runs one past the end so that a last line without a line break is still
        // stored.
        for (size_t i = 0; i <= text.size(); ++i) {
            if (i == text.size() || text[i] == '\n') {
                if (!line.empty() && line.back() == '\r')
                    line.pop_back();
                // A trailing backslash continues a hex list on the next line.
                if (!lines.empty() && !lines.back().empty() && lines.back().back() == '\\' &&
                    lines.back().find("=hex") != std::string::npos) {
                    // The backslash goes and the next line is added without its indent, so "01,\"
                    // and "  02" become "01,02". If the joined line ends in a backslash again, the
                    // following line is added as well.
                    lines.back().pop_back();
                    lines.back() += Trim(line);
                } else {
                    lines.push_back(line);
                }
                line.clear();
            } else {
                line += text[i];
            }
        }
    }
    for (const std::string& raw : lines) {
        std::string line = Trim(raw);
        if (line.empty() || line[0] == ';' || line == "REGEDIT4" ||
            line.rfind("Windows Registry Editor", 0) == 0)
            continue;
        if (line.front() == '[') {
            // Cleared before the header is checked, so the values under a refused or "[-" header
            // are dropped rather than added to the key before it.
            current = nullptr;
            if (line.back() != ']' || line.size() < 3 || line[1] == '-')
                continue;
            std::string path = line.substr(1, line.size() - 2);
            if (path.rfind("HKEY_", 0) != 0)
                continue;
            // A section that appears twice continues the same key, since Ensure returns the
            // existing one. The pointer leads into doc.keys and would dangle once that vector
            // grows; it is replaced at each header, the only place here where keys are added.
            current = &doc.Ensure(path);
            continue;
        }
        if (!current)
            continue;
        Value v;
        size_t pos = 0;
        // For "@" the name stays empty, which stands for the default value.
        if (line[0] == '@') {
            pos = 1;
        } else if (!Unquote(line, pos, v.name)) {
            continue;
        }
        if (pos >= line.size() || line[pos] != '=')
            continue;
        if (!ParseData(Trim(line.substr(pos + 1)), v))
            continue;
        // When a name is repeated within a key, the later line wins but keeps the earlier one's
        // position.
        auto it = std::find_if(current->values.begin(), current->values.end(),
                               [&](const Value& x) { return EqualsNoCase(x.name, v.name); });
        if (it != current->values.end())
            *it = v;
        else
            current->values.push_back(v);
    }
    return doc;
}

std::string Document::Serialize() const {
    std::string out = "REGEDIT4\n";
    for (const Key& k : keys) {
        out += "\n[" + k.path + "]\n";
        for (const Value& v : k.values) {
            std::string name = v.name.empty() ? "@" : Quote(v.name);
            if (PrintableString(v)) {
                // The terminating zero is left out here and put back by ParseData.
                out += name + "=" + Quote(std::string(v.data.begin(), v.data.end() - 1)) + "\n";
            } else if (v.type == REG_DWORD && v.data.size() == 4) {
                char buf[16];
                // The top byte is widened before the shift because a byte of 0x80 or more moved up
                // 24 bits does not fit a signed int.
                uint32_t n = v.data[0] | v.data[1] << 8 | v.data[2] << 16 | uint32_t(v.data[3]) << 24;
                std::snprintf(buf, sizeof buf, "dword:%08x", n);
                out += name + "=" + buf + "\n";
            } else {
                char kind[16];
                // Every other type carries its number in hexadecimal, so a REG_MULTI_SZ starts
                // with hex(7): and a REG_DWORD whose data is not 4 bytes long with hex(4):.
                if (v.type == REG_BINARY)
                    kind[0] = 0;
                else
                    std::snprintf(kind, sizeof kind, "(%x)", v.type);
                out += HexLine(name + "=hex" + kind + ":", v.data) + "\n";
            }
        }
    }
    return out;
}

Key* Document::Find(const std::string& fullPath) {
    for (Key& k : keys)
        if (EqualsNoCase(k.path, fullPath))
            return &k;
    return nullptr;
}

const Key* Document::Find(const std::string& fullPath) const {
    // The cast is sound because the other Find changes nothing; the result is const again on
    // return.
    return const_cast<Document*>(this)->Find(fullPath);
}

bool Document::HasKeyOrChild(const std::string& fullPath) const {
    // The added backslash keeps siblings apart: A\B has A\B\C below it, but not A\BC.
    const std::string prefix = fullPath + "\\";
    for (const Key& k : keys) {
        if (EqualsNoCase(k.path, fullPath))
            return true;
        if (k.path.size() > prefix.size() && EqualsNoCase(k.path.substr(0, prefix.size()), prefix))
            return true;
    }
    return false;
}

Key& Document::Ensure(const std::string& fullPath) {
    if (Key* k = Find(fullPath))
        return *k;
    size_t cut = fullPath.find_last_of('\\');
    // Parents are added first, by recursion up to the root name, so they precede their children in
    // the file. Adding keys can move the vector, so a reference from an earlier call must not be
    // used after this one.
    if (cut != std::string::npos)
        Ensure(fullPath.substr(0, cut));
    keys.push_back(Key{fullPath, {}});
    return keys.back();
}

bool Document::RemoveTree(const std::string& fullPath) {
    const std::string prefix = fullPath + "\\";
    auto before = keys.size();
    keys.erase(std::remove_if(keys.begin(), keys.end(),
                              [&](const Key& k) {
                                  return EqualsNoCase(k.path, fullPath) ||
                                         (k.path.size() > prefix.size() &&
                                          EqualsNoCase(k.path.substr(0, prefix.size()), prefix));
                              }),
               keys.end());
    return keys.size() != before;
}

void Document::Overlay(const Document& above) {
    for (const Key& k : above.keys) {
        // The reference is used only until the next Ensure, which may move the keys.
        Key& mine = Ensure(k.path);
        for (const Value& v : k.values) {
            auto it = std::find_if(mine.values.begin(), mine.values.end(),
                                   [&](const Value& x) { return EqualsNoCase(x.name, v.name); });
            if (it != mine.values.end())
                *it = v;
            else
                mine.values.push_back(v);
        }
    }
}

Registry::Registry(std::string filePath, std::vector<std::string> systemPaths)
    : m_path(std::move(filePath)), m_systemPaths(std::move(systemPaths)) {}

std::string Registry::DefaultPath() {
    // A variable that is set but empty counts as unset, here and below.
    if (const char* p = std::getenv("VANTREL_REGISTRY"); p && *p)
        return p;
    std::string base;
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x)
        base = x;
    else if (const char* h = std::getenv("HOME"); h && *h)
        base = std::string(h) + "/.config";
    else
        base = ".";
    return base + "/Orbisan/registry.reg";
}

Document Registry::Load() const {
    try {
        auto bytes = fs::ReadAll(m_path);
        return Document::Parse(std::string(bytes.begin(), bytes.end()));
    } catch (const std::exception&) {
        return {}; // a missing or unreadable file reads as empty
    }
}

bool Registry::Save(const Document& doc) {
    try {
        std::string dir = fs::DirName(m_path);
        // Creates each folder on the way down, starting at 1 to skip a leading slash. Results are
        // ignored because mkdir also fails for a folder that already exists.
        for (size_t i = 1; i <= dir.size(); ++i)
            if (i == dir.size() || dir[i] == '/')
                ::mkdir(dir.substr(0, i).c_str(), 0755);
        std::string text = doc.Serialize();
        fs::WriteAtomically(m_path, text.data(), text.size());
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

long Registry::RegOpenKey(Root root, const std::string& subKey, HKEY* result) const {
    const std::string full = FullPath(root, subKey);
    result->open = false;
    result->fullPath.clear();
    // A root opens even when nothing is stored. A path that exists only as the parent of a stored
    // key opens too.
    if (full == RootName(root) || LoadLayered().HasKeyOrChild(full)) {
        result->fullPath = full;
        result->open = true;
        return ERROR_SUCCESS;
    }
    return ERROR_FILE_NOT_FOUND;
}

long Registry::RegCreateKey(Root root, const std::string& subKey, HKEY* result) {
    const std::string full = FullPath(root, subKey);
    result->open = false;
    // Only the user's file is consulted, so a key known just from a machine-wide file is still
    // created here. An existing key causes no write.
    Document doc = Load();
    if (!doc.Find(full)) {
        doc.Ensure(full);
        if (!Save(doc))
            return ERROR_ACCESS_DENIED;
    }
    result->fullPath = full;
    result->open = true;
    return ERROR_SUCCESS;
}

long Registry::RegQueryValueEx(const HKEY& key, const std::string& name, uint32_t* type, uint8_t* data,
                               uint32_t* size) const {
    if (type)
        *type = REG_NONE;
    if (!key.open)
        return ERROR_INVALID_HANDLE;
    Document doc = LoadLayered();
    const Key* k = doc.Find(key.fullPath);
    if (!k)
        return ERROR_FILE_NOT_FOUND;
    for (const Value& v : k->values) {
        if (!EqualsNoCase(v.name, name))
            continue;
        if (type)
            *type = v.type;
        const uint32_t need = static_cast<uint32_t>(v.data.size());
        // A call without a buffer succeeds and reports the size, so a caller can ask first and
        // then allocate.
        if (!data) {
            if (size)
                *size = need;
            return ERROR_SUCCESS;
        }
        // A short buffer is left untouched; type and needed size are already reported, so the call
        // can be repeated with enough room.
        if (!size || *size < need) {
            if (size)
                *size = need;
            return ERROR_MORE_DATA;
        }
        std::memcpy(data, v.data.data(), need);
        *size = need;
        return ERROR_SUCCESS;
    }
    return ERROR_FILE_NOT_FOUND;
}

long Registry::RegSetValueEx(const HKEY& key, const std::string& name, uint32_t type, const uint8_t* data,
                             uint32_t size) {
    if (!key.open)
        return ERROR_INVALID_HANDLE;
    Document doc = Load();
    // The handle may come from a key that only a machine-wide file holds; Ensure then adds it to
    // the user's file. An existing value is replaced whole, including the case of its name.
    Key& k = doc.Ensure(key.fullPath);
    Value v{name, type, std::vector<uint8_t>(data, data + size)};
    auto it = std::find_if(k.values.begin(), k.values.end(),
                           [&](const Value& x) { return EqualsNoCase(x.name, name); });
    if (it != k.values.end())
        *it = v;
    else
        k.values.push_back(v);
    return Save(doc) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

long Registry::RegDeleteValue(const HKEY& key, const std::string& name) {
    if (!key.open)
        return ERROR_INVALID_HANDLE;
    Document doc = Load();
    Key* k = doc.Find(key.fullPath);
    if (!k)
        return ERROR_FILE_NOT_FOUND;
    auto before = k->values.size();
    k->values.erase(std::remove_if(k->values.begin(), k->values.end(),
                                   [&](const Value& x) { return EqualsNoCase(x.name, name); }),
                    k->values.end());
    // Nothing is written when the name was absent from the user's file. A value seen only through
    // a machine-wide file therefore reports not found, and deleting the user's value lets a
    // machine-wide one show again.
    if (k->values.size() == before)
        return ERROR_FILE_NOT_FOUND;
    return Save(doc) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

long Registry::RegDeleteKey(Root root, const std::string& subKey) {
    Document doc = Load();
    // Works on the user's file alone, so a key in a machine-wide file stays visible to reads.
    if (!doc.RemoveTree(FullPath(root, subKey)))
        return ERROR_FILE_NOT_FOUND;
    return Save(doc) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

long Registry::RegCloseKey(HKEY& key) const {
    // Only the flag is cleared; a second close of the same handle reports an invalid handle.
    bool wasOpen = key.open;
    key.open = false;
    return wasOpen ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

} // namespace reg
