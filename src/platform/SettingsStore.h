#pragma once
#include "platform/RegistryFile.h"

#include <QString>
#include <QVariant>

// The program's persistent settings under HKEY_LOCAL_MACHINE\Software\Orbisan\<application>\<section>.
// Strings are stored as REG_SZ, numbers as REG_DWORD. No failure is ever
// reported: an unreadable setting yields its default, an unwritable one is
// simply not saved.
class SettingsStore {
public:
    explicit SettingsStore(std::string filePath = reg::Registry::DefaultPath());

    // The value read when it is anything but an empty text, else the default
    // (an invalid QVariant when none is given reads as the empty text).
    QVariant ReadRegSetting(const QString& section, const QString& name, const QVariant& defaultValue = {},
                            const QString& application = {});
    void WriteRegSetting(const QString& section, const QString& name, const QVariant& value,
                         const QString& application = {});

    // The four primitives.
    bool RegKeyExists(reg::Root root, const QString& subKey);
    void CreateRegKey(reg::Root root, const QString& subKey);
    // Returns a QString, an int (REG_DWORD) or a QStringList (REG_MULTI_SZ); the empty text otherwise.
    QVariant QueryRegValue(reg::Root root, const QString& subKey, const QString& name);
    void SetRegValue(reg::Root root, const QString& subKey, const QString& name, const QVariant& value);

    static QString SectionKey(const QString& section, const QString& application);
    reg::Registry& Registry() { return m_registry; }

private:
    reg::Registry m_registry;
};

// True for what the store keeps as a number: numbers, Booleans, a
// never-assigned value and texts that read as numbers.
bool IsNumericValue(const QVariant& value);
