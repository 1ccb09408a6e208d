/*
 * Exercises the registry store from its text format up to its layers. Document turns registry text
 * into keys and values and back, and Registry offers open, create, set, query and delete calls
 * over one such file. Machine-wide files can lie beneath the user's file: reads fall through to
 * them, while changes go to the user's file alone. The tests write files directly, act through
 * Registry, then compare the raw bytes or query again. Files are put in temporary folders, and
 * environment changes are undone when their scope ends.
 */
#include "platform/RegistryFile.h"

#include <QDir>
#include <QTemporaryDir>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace reg;

namespace {
// Reads in binary so that before and after comparisons are byte for byte. A file that cannot be
// opened gives an empty string.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
// Replaces the whole file. The temporary stream closes at the end of the statement, so a Registry
// used next sees the full text. It creates no folders, so the parent must exist already.
void Spit(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}
// Takes ints so that characters and values such as 0xff can be mixed in one list without narrowing
// errors.
std::vector<uint8_t> Bytes(std::initializer_list<int> b) {
    std::vector<uint8_t> v;
    for (int x : b)
        v.push_back(uint8_t(x));
    return v;
}
} // namespace

TEST(RegistryDocument, RoundTripsEveryValueKind) {
    Document doc;
    Key& k = doc.Ensure("HKEY_LOCAL_MACHINE\\Software\\Orbisan\\Vantrel\\Settings");
    std::string path = "C:\\JOB \"A\"\\P1.TIF";
    std::vector<uint8_t> sz(path.begin(), path.end());
    // The closing zero belongs to the stored data, although the quoted form in the file leaves it
    // out; parsing has to put it back.
    sz.push_back(0);
    // The last few rows are the awkward ones: text that is empty, lacks its closing zero or holds
    // a line break must still come back with identical bytes and type. The value with an empty
    // name is the key's default, written as @.
    k.values = {
        {"Last File", REG_SZ, sz},
        {"Last Index", REG_DWORD, Bytes({7, 0, 0, 0})},
        {"Negative", REG_DWORD, Bytes({0xff, 0xff, 0xff, 0xff})},
        {"List", REG_MULTI_SZ, Bytes({'a', 0, 'b', 'c', 0, 0})},
        {"Expand", REG_EXPAND_SZ, Bytes({'%', 'X', '%', 0})},
        {"Blob", REG_BINARY, Bytes({1, 2, 3})},
        {"Empty", REG_SZ, {}},
        {"NoTerminator", REG_SZ, Bytes({'a', 'b'})},
        {"Newline", REG_SZ, Bytes({'a', '\n', 'b', 0})},
        {"", REG_SZ, Bytes({'d', 0})},
    };
    const std::string text = doc.Serialize();
    // Backslashes and quotes are each escaped with a backslash in the file; the C++ literal
    // escapes them once more.
    EXPECT_NE(text.find("\"Last File\"=\"C:\\\\JOB \\\"A\\\"\\\\P1.TIF\""), std::string::npos) << text;
    // The data is little-endian, so the bytes 7, 0, 0, 0 are written as 00000007.
    EXPECT_NE(text.find("\"Last Index\"=dword:00000007"), std::string::npos);
    EXPECT_NE(text.find("\"List\"=hex(7):61,00,62,63,00,00"), std::string::npos);
    EXPECT_NE(text.find("@=\"d\""), std::string::npos);

    Document back = Document::Parse(text);
    // The lower-case path also checks that keys are found without regard to case.
    const Key* kb = back.Find("hkey_local_machine\\software\\orbisan\\vantrel\\settings");
    ASSERT_NE(kb, nullptr);
    ASSERT_EQ(kb->values.size(), k.values.size());
    // Comparing by index means that the order of the values has to survive too.
    for (size_t i = 0; i < k.values.size(); ++i) {
        EXPECT_EQ(kb->values[i].name, k.values[i].name);
        EXPECT_EQ(kb->values[i].type, k.values[i].type) << k.values[i].name;
        EXPECT_EQ(kb->values[i].data, k.values[i].data) << k.values[i].name;
    }
}

TEST(RegistryDocument, SkipsCorruptLinesAndKeepsTheRest) {
    // The damage covers a value before any key, bad or overlong hex digits, a line without an
    // equals sign, a broken quote and an unclosed section. The valid lines between them show that
    // parsing picks up again after a bad one.
    const std::string text = "REGEDIT4\n"
                             "\"Orphan\"=\"before any key\"\n"
                             "[HKEY_LOCAL_MACHINE\\Software\\Orbisan\\Vantrel\\Settings]\n"
                             "\"Good\"=dword:0000000a\n"
                             "\"BadHex\"=dword:zz\n"
                             "\"TooLong\"=dword:123456789\n"
                             "garbage line without equals\n"
                             "\"Unterminated=\"x\n"
                             "\"BadList\"=hex(7):4g,00\n"
                             "\"Text\"=\"ok\"\n"
                             "[broken section\n"
                             "[HKEY_LOCAL_MACHINE\\Other]\n"
                             "\"Long\"=hex:01,02,\\\n"
                             "  03,04\n"
                             "\0\xff\xfe binary junk\n";
    Document doc = Document::Parse(text);
    const Key* k = doc.Find("HKEY_LOCAL_MACHINE\\Software\\Orbisan\\Vantrel\\Settings");
    ASSERT_NE(k, nullptr);
    // Exactly two values remain, so a bad line is dropped whole and not kept as an empty or
    // partial value.
    ASSERT_EQ(k->values.size(), 2u);
    EXPECT_EQ(k->values[0].name, "Good");
    EXPECT_EQ(k->values[1].name, "Text");
    const Key* other = doc.Find("HKEY_LOCAL_MACHINE\\Other");
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(other->values.size(), 1u);
    // A backslash at the end of a line continues the hex list, so the two lines make one value of
    // four bytes.
    EXPECT_EQ(other->values[0].data, Bytes({1, 2, 3, 4}));
}

TEST(Registry, PrimitivesOnAFile) {
    QTemporaryDir dir;
    // The folder "sub" does not exist yet; creating the first key has to make it.
    const std::string file = dir.filePath("sub/registry.reg").toStdString();
    Registry r(file);
    HKEY h;
    EXPECT_EQ(r.RegOpenKey(HKEY_LOCAL_MACHINE, "Software\\Orbisan\\Vantrel\\Settings", &h),
              ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(h.open);
    ASSERT_EQ(r.RegCreateKey(HKEY_LOCAL_MACHINE, "Software\\Orbisan\\Vantrel\\Settings", &h), ERROR_SUCCESS);
    // Every missing parent exists now too.
    HKEY parent;
    EXPECT_EQ(r.RegOpenKey(HKEY_LOCAL_MACHINE, "Software\\Orbisan", &parent), ERROR_SUCCESS);

    const uint8_t data[] = {'x', 0};
    ASSERT_EQ(r.RegSetValueEx(h, "Name", REG_SZ, data, 2), ERROR_SUCCESS);
    uint32_t type = 0, size = 0;
    // With no buffer, the query reports only type and size. The size is 2 because the closing zero
    // counts, and "NAME" finds "Name".
    ASSERT_EQ(r.RegQueryValueEx(h, "NAME", &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(size, 2u);
    uint8_t small[1];
    uint32_t smallSize = 1;
    // One byte is offered where two are needed, so the call reports that instead of cutting the
    // value short.
    EXPECT_EQ(r.RegQueryValueEx(h, "Name", &type, small, &smallSize), ERROR_MORE_DATA);
    EXPECT_EQ(r.RegQueryValueEx(h, "Missing", &type, nullptr, &size), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(type, REG_NONE);

    ASSERT_EQ(r.RegCreateKey(HKEY_CLASSES_ROOT, "Ravelle.HyperLink\\CLSID", &h), ERROR_SUCCESS);
    // Deleting a key takes its subkeys with it, here CLSID, and leaves the other root's keys
    // alone.
    EXPECT_EQ(r.RegDeleteKey(HKEY_CLASSES_ROOT, "Ravelle.HyperLink"), ERROR_SUCCESS);
    EXPECT_EQ(r.RegOpenKey(HKEY_CLASSES_ROOT, "Ravelle.HyperLink\\CLSID", &h), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(r.RegOpenKey(HKEY_LOCAL_MACHINE, "Software\\Orbisan\\Vantrel\\Settings", &h), ERROR_SUCCESS);

    // Saving leaves no work file behind.
    QDir d(dir.filePath("sub"));
    EXPECT_EQ(d.entryList(QDir::Files), QStringList{"registry.reg"});
}

TEST(Registry, UnreadableOrGarbageFileReadsAsEmpty) {
    QTemporaryDir dir;
    const std::string file = dir.filePath("registry.reg").toStdString();
    // The 5000 bytes form one unusable line; the key after it must still be read.
    Spit(file, std::string(5000, '\xff') + "\n[HKEY_LOCAL_MACHINE\\A]\n\"v\"=dword:00000001\n");
    Registry r(file);
    HKEY h;
    ASSERT_EQ(r.RegOpenKey(HKEY_LOCAL_MACHINE, "A", &h), ERROR_SUCCESS);
    EXPECT_EQ(r.RegOpenKey(HKEY_LOCAL_MACHINE, "B", &h), ERROR_FILE_NOT_FOUND);

    Registry missing(dir.filePath("none/registry.reg").toStdString());
    // A missing file, even in a missing folder, loads as an empty document and not as an error.
    EXPECT_TRUE(missing.Load().keys.empty());

    // Root can read a file whatever its permission bits say, so this check would fail for root.
    if (geteuid() != 0) {
        ::chmod(file.c_str(), 0);
        // Key A was found earlier through the same object, so an empty result also shows that Load
        // goes back to the file.
        EXPECT_TRUE(r.Load().keys.empty());
    }
}

TEST(Registry, WriteRefusedIsReportedAndChangesNothing) {
    QTemporaryDir dir;
    // A store whose folder is a plain file cannot be written, even by root.
    Spit(dir.filePath("blocker").toStdString(), "x");
    Registry r(dir.filePath("blocker/registry.reg").toStdString());
    HKEY h;
    EXPECT_NE(r.RegCreateKey(HKEY_LOCAL_MACHINE, "Software\\X", &h), ERROR_SUCCESS);
    // The refused key must not linger in memory either.
    EXPECT_TRUE(r.Load().keys.empty());
    EXPECT_EQ(Slurp(dir.filePath("blocker").toStdString()), "x");
}

namespace {
// Sets (or with nullptr unsets) environment variables for one scope.
class Env {
public:
    Env(std::initializer_list<std::pair<const char*, const char*>> vars) {
        for (const auto& [name, value] : vars) {
            const char* old = std::getenv(name);
            // Copies the old text before setenv can overwrite it. An empty optional means the
            // variable was unset, which differs from being set to "".
            m_saved.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
            if (value)
                ::setenv(name, value, 1);
            else
                ::unsetenv(name);
        }
    }
    ~Env() {
        for (const auto& [name, old] : m_saved) {
            if (old)
                ::setenv(name.c_str(), old->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

// Reads a value in two steps, first its size and then its data, and drops one closing zero if
// there is one. A missing key or value gives a marker text, so a failed comparison shows which of
// them was absent.
std::string Text(const Registry& r, const std::string& key, const std::string& name) {
    HKEY h;
    if (r.RegOpenKey(HKEY_LOCAL_MACHINE, key, &h) != ERROR_SUCCESS)
        return "<no key>";
    uint32_t type = 0, size = 0;
    if (r.RegQueryValueEx(h, name, &type, nullptr, &size) != ERROR_SUCCESS)
        return "<no value>";
    std::vector<uint8_t> data(size);
    r.RegQueryValueEx(h, name, &type, data.data(), &size);
    return std::string(data.begin(), data.end() - (size && data.back() == 0 ? 1 : 0));
}
} // namespace

TEST(RegistryLayers, WhichMachineWideFilesAreRead) {
    // Here nullptr unsets a variable and "" sets it empty, and the difference matters: an empty
    // VANTREL_SYSTEM_REGISTRY means no machine layer, while an unset one falls back to the other
    // two. Relative and empty entries in XDG_CONFIG_DIRS are ignored.
    const struct {
        const char* name;
        const char* system;  // VANTREL_SYSTEM_REGISTRY
        const char* user;    // VANTREL_REGISTRY
        const char* xdgDirs; // XDG_CONFIG_DIRS
        std::vector<std::string> layers;
    } rows[] = {
        {"the default", nullptr, nullptr, nullptr, {"/etc/xdg/Orbisan/registry.reg"}},
        {"every configuration folder, most important first",
         nullptr,
         nullptr,
         "/site:/etc/xdg:relative:",
         {"/site/Orbisan/registry.reg", "/etc/xdg/Orbisan/registry.reg"}},
        {"a store of a test's own has no machine layer", nullptr, "/tmp/t/registry.reg", "/site", {}},
        {"named explicitly", "/tmp/m/registry.reg", "/tmp/t/registry.reg", "/site", {"/tmp/m/registry.reg"}},
        {"named explicitly as none", "", nullptr, "/site", {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Env env{{"VANTREL_SYSTEM_REGISTRY", row.system},
                {"VANTREL_REGISTRY", row.user},
                {"XDG_CONFIG_DIRS", row.xdgDirs}};
        EXPECT_EQ(Registry::SystemPaths(), row.layers);
        // A Registry given only its own path must pick up the same layers.
        EXPECT_EQ(Registry("/tmp/x.reg").SystemLayers(), row.layers);
    }
}

TEST(RegistryLayers, UserValuesWinAndChangesStayInTheUsersFile) {
    QTemporaryDir dir;
    const std::string user = dir.filePath("user.reg").toStdString();
    const std::string site = dir.filePath("site/registry.reg").toStdString();
    const std::string machine = dir.filePath("xdg/registry.reg").toStdString();
    QDir().mkpath(dir.filePath("site"));
    QDir().mkpath(dir.filePath("xdg"));
    const std::string key = "Software\\Orbisan\\Vantrel\\Settings";
    // All three values start in the machine file; the site file overrides one and the user file
    // another, in different letter case.
    Spit(machine, "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Orbisan\\Vantrel\\Settings]\n"
                  "\"About Page\"=\"machine\"\n\"Both\"=\"machine\"\n\"Site\"=\"machine\"\n"
                  "\n[HKEY_CLASSES_ROOT\\Ravelle.HyperLink\\CLSID]\n@=\"{1}\"\n");
    Spit(site, "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Orbisan\\Vantrel\\Settings]\n\"SITE\"=\"site\"\n");
    Spit(user, "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Orbisan\\Vantrel\\Settings]\n\"both\"=\"user\"\n");
    const std::string machineBefore = Slurp(machine), siteBefore = Slurp(site);

    // Layers are listed most important first, with the user's file above them all.
    Registry r(user, {site, machine});
    EXPECT_EQ(Text(r, key, "About Page"), "machine");
    EXPECT_EQ(Text(r, key, "Both"), "user");
    EXPECT_EQ(Text(r, key, "Site"), "site"); // the earlier layer wins, names without regard to case
    HKEY h;
    // This key exists only in the machine file, yet it opens like any other.
    EXPECT_EQ(r.RegOpenKey(HKEY_CLASSES_ROOT, "Ravelle.HyperLink", &h), ERROR_SUCCESS);

    // A change lands in the user's file only, and the user's file holds no copy of the machine's values.
    ASSERT_EQ(r.RegOpenKey(HKEY_LOCAL_MACHINE, key, &h), ERROR_SUCCESS);
    const uint8_t mine[] = {'m', 'i', 'n', 'e', 0};
    ASSERT_EQ(r.RegSetValueEx(h, "About Page", REG_SZ, mine, sizeof mine), ERROR_SUCCESS);
    EXPECT_EQ(Text(r, key, "About Page"), "mine");
    EXPECT_EQ(Slurp(machine), machineBefore);
    EXPECT_EQ(Slurp(site), siteBefore);
    // The search is case-sensitive, so the HKEY_LOCAL_MACHINE heading does not match; only a
    // copied value would.
    EXPECT_EQ(Slurp(user).find("machine"), std::string::npos) << Slurp(user);
    // Load returns the user's own file without the layers, so the machine's key must not show up
    // there.
    EXPECT_EQ(r.Load().Find("HKEY_CLASSES_ROOT\\Ravelle.HyperLink"), nullptr);

    // Taking the user's value away shows the machine's again; the machine's own cannot be deleted from here.
    EXPECT_EQ(r.RegDeleteValue(h, "About Page"), ERROR_SUCCESS);
    EXPECT_EQ(Text(r, key, "About Page"), "machine");
    EXPECT_EQ(r.RegDeleteValue(h, "Site"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(Slurp(machine), machineBefore);

    // Without layers, or with missing and unreadable ones, only the user's file counts.
    EXPECT_EQ(Text(Registry(user, {}), key, "About Page"), "<no value>");
    Spit(dir.filePath("garbage.reg").toStdString(), std::string(300, '\xff'));
    Registry broken(
        user, {dir.filePath("none/registry.reg").toStdString(), dir.filePath("garbage.reg").toStdString()});
    EXPECT_EQ(Text(broken, key, "Both"), "user");
    EXPECT_EQ(Text(broken, key, "About Page"), "<no value>");
}
