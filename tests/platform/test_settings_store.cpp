/*
 * Checks how SettingsStore maps QVariant settings to registry values and back. The fixture gives
 * each test its own registry file, which the tests also read and write directly, so both the
 * stored text and the value read back are checked. The later tests cover types the store does not
 * write itself, keys of other applications, and a machine-wide file beneath the user's.
 */
#include "platform/SettingsStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// The member order matters: file is built from dir, and store from file.
struct Store : ::testing::Test {
    QTemporaryDir dir;
    std::string file = dir.filePath("registry.reg").toStdString();
    SettingsStore store{file};
    // Opens the file afresh on each call, so it shows what has reached the disk. Before the first
    // write there is no file, and the result is empty.
    QString Text() {
        QFile f(QString::fromStdString(file));
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    }
    void Write(const QByteArray& text) {
        QFile f(QString::fromStdString(file));
        f.open(QIODevice::WriteOnly);
        f.write(text);
    }
};
} // namespace

TEST_F(Store, FirstRunReadsDefaultsAndTheFirstWriteCreatesTheKey) {
    EXPECT_FALSE(store.RegKeyExists(reg::HKEY_LOCAL_MACHINE, "Software\\Orbisan\\Vantrel\\Settings"));
    EXPECT_EQ(store.ReadRegSetting("Settings", "Last Index", 0), QVariant(0));
    // Without a default, a missing value reads as an empty string and not as an invalid QVariant.
    EXPECT_EQ(store.ReadRegSetting("Settings", "Last File"), QVariant(QString()));
    store.WriteRegSetting("Settings", "Last File", "/data/job 1/a.idx");
    EXPECT_TRUE(store.RegKeyExists(reg::HKEY_LOCAL_MACHINE, "Software\\Orbisan\\Vantrel\\Settings"));
    EXPECT_TRUE(store.RegKeyExists(reg::HKEY_LOCAL_MACHINE, "Software\\Orbisan"));
    EXPECT_TRUE(Text().contains("[HKEY_LOCAL_MACHINE\\Software\\Orbisan\\Vantrel\\Settings]\n"
                                "\"Last File\"=\"/data/job 1/a.idx\""));
}

TEST_F(Store, StoredFormsAndReadBack) {
    // value written, what the file holds, what reads back (default 99 where it applies)
    const struct {
        QVariant value;
        const char* stored;
        QVariant readBack;
    } table[] = {
        {QVariant(0), "=dword:00000000", QVariant(0)}, // a stored 0 is not the default
        {QVariant(true), "=dword:ffffffff", QVariant(-1)},
        {QVariant(false), "=dword:00000000", QVariant(0)},
        {QVariant(), "=dword:00000000", QVariant(0)},                 // never assigned
        {QVariant(QString("0042")), "=dword:0000002a", QVariant(42)}, // digits only: a number
        {QVariant(QString("C:\\A.TIF")), "=\"C:\\\\A.TIF\"", QVariant(QString("C:\\A.TIF"))},
        {QVariant(QString("")), "=\"\"", QVariant(99)}, // empty text reads as the default
        {QVariant(-7), "=dword:fffffff9", QVariant(-7)},
        {QVariant(2.5), "=dword:00000002", QVariant(2)},           // halves to even
        {QVariant(1e12), "=dword:7fffffff", QVariant(2147483647)}, // clamped
    };
    int i = 0;
    for (const auto& row : table) {
        // Rows are named V0, V1 and so on by position. The check after the loop relies on V6 being
        // the empty text, so a row inserted before it shifts that name.
        const QString name = QString("V%1").arg(i++);
        store.WriteRegSetting("Settings", name, row.value);
        EXPECT_TRUE(Text().contains("\"" + name + "\"" + row.stored)) << name.toStdString() << "\n"
                                                                      << Text().toStdString();
        EXPECT_EQ(store.ReadRegSetting("Settings", name, 99), row.readBack) << name.toStdString();
    }
    EXPECT_EQ(store.ReadRegSetting("Settings", "V6"), QVariant(QString()));
}

TEST_F(Store, OtherTypesAndOddStringsReadAsTheirRules) {
    // Here hex(1) spells out a string's bytes, which allows one without a closing zero and one
    // with no bytes at all. The expandable and binary values are present but still read as the
    // default. The bad dword is dropped in parsing, so it counts as missing.
    Write("REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Orbisan\\Vantrel\\Settings]\n"
          "\"Expand\"=hex(2):25,00\n"
          "\"Binary\"=hex:01,02\n"
          "\"NoZero\"=hex(1):41,42\n"
          "\"Empty\"=hex(1):\n"
          "\"List\"=hex(7):61,00,62,00,00\n"
          "\"BadDword\"=dword:xyz\n");
    EXPECT_EQ(store.ReadRegSetting("Settings", "Expand", "d"), QVariant("d"));
    EXPECT_EQ(store.ReadRegSetting("Settings", "Binary", "d"), QVariant("d"));
    EXPECT_EQ(store.ReadRegSetting("Settings", "NoZero", "d"), QVariant("AB"));
    EXPECT_EQ(store.ReadRegSetting("Settings", "Empty", "d"), QVariant("d"));
    EXPECT_EQ(store.ReadRegSetting("Settings", "BadDword", 5), QVariant(5));
    const QStringList list = store.ReadRegSetting("Settings", "List").toStringList();
    // The two stored entries are padded with empty strings, so positions up to 10 can be read
    // without checking the length.
    ASSERT_GE(list.size(), 11);
    EXPECT_EQ(list[0], "a");
    EXPECT_EQ(list[1], "b");
    EXPECT_EQ(list[2], "");
    EXPECT_EQ(list[10], "");
}

TEST_F(Store, OtherApplicationsHaveTheirOwnKey) {
    store.WriteRegSetting("Mail", "SMTP Server", "smtp://localhost:2525", "Other");
    EXPECT_TRUE(Text().contains("[HKEY_LOCAL_MACHINE\\Software\\Orbisan\\Other\\Mail]"));
    // Without the fourth argument the lookup stays under Vantrel, where this value was never
    // written, so the default comes back.
    EXPECT_EQ(store.ReadRegSetting("Mail", "SMTP Server", "x"), QVariant("x"));
    EXPECT_EQ(store.ReadRegSetting("Mail", "SMTP Server", "x", "Other"), QVariant("smtp://localhost:2525"));
}

TEST_F(Store, MachineWideValuesReadBeneathTheUsersOwn) {
    const QString machine = dir.filePath("machine.reg");
    // Saves the variable before it is replaced below. The destructor also runs when an ASSERT
    // leaves the test early, which matters because the environment is shared by the whole process.
    struct Restore {
        QByteArray old = qgetenv("VANTREL_SYSTEM_REGISTRY");
        ~Restore() { qputenv("VANTREL_SYSTEM_REGISTRY", old); }
    } restore;
    qputenv("VANTREL_SYSTEM_REGISTRY", QFile::encodeName(machine));
    const QByteArray machineText = "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Orbisan\\Vantrel\\Settings]\n"
                                   "\"Refresh Delay\"=dword:00000005\n\"Last File\"=\"/site/a.idx\"\n";
    {
        QFile f(machine);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(machineText);
    }
    // The fixture's own store was built before the variable was set, so a new one is made over the
    // same user file.
    SettingsStore layered(file);
    // The user's file does not exist yet, so the key can only come from the machine layer.
    EXPECT_TRUE(layered.RegKeyExists(reg::HKEY_LOCAL_MACHINE, "Software\\Orbisan\\Vantrel\\Settings"));
    EXPECT_EQ(layered.ReadRegSetting("Settings", "Refresh Delay", 1), QVariant(5));
    EXPECT_EQ(layered.ReadRegSetting("Settings", "Last File"), QVariant("/site/a.idx"));

    layered.WriteRegSetting("Settings", "Refresh Delay", 2);
    layered.WriteRegSetting("Settings", "Last File", "");
    EXPECT_EQ(layered.ReadRegSetting("Settings", "Refresh Delay", 1), QVariant(2));
    // The user's empty text wins too, and reads as the default.
    EXPECT_EQ(layered.ReadRegSetting("Settings", "Last File", "none"), QVariant("none"));
    QFile f(machine);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), machineText);
    // Only the machine file held "/site/a.idx", so finding "site" here would mean its value had
    // been copied.
    EXPECT_FALSE(Text().contains("site"));
}
