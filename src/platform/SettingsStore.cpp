/*
 * Reads and writes settings through a registry object, choosing the stored type by the value.
 * Writing turns numbers, Booleans, empty variants and numeric texts into a 4-byte REG_DWORD and
 * the rest into zero-terminated local 8-bit text; reading goes by the stored type. A text such as
 * "12" therefore comes back as the int 12. An empty text stands for a missing value, which is what
 * makes ReadRegSetting use its default.
 */
#include "platform/SettingsStore.h"

#include "platform/Numbers.h"

#include <QStringList>
#include <cmath>
#include <limits>

namespace {
std::string Ansi(const QString& s) {
    return s.toLocal8Bit().toStdString();
}

// Gives the whole number that is stored. True becomes -1, an empty variant or a NaN becomes 0. The
// range checks have to come before the cast, because casting a double outside the int32_t range is
// undefined.
int32_t ToInt32(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return 0;
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? -1 : 0;
    double d = v.typeId() == QMetaType::QString ? Val(v.toString()) : v.toDouble();
    if (std::isnan(d))
        return 0;
    d = RoundHalfEven(d);
    // Out-of-range numbers are clamped: the store only ever sees whole 32-bit values from us.
    if (d > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (d < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(d);
}
} // namespace

bool IsNumericValue(const QVariant& value) {
    // A never-assigned value counts as a number and is stored as 0, not as an empty text.
    if (!value.isValid() || value.isNull())
        return true;
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    case QMetaType::QString:
        return IsNumeric(value.toString());
    default:
        return false;
    }
}

SettingsStore::SettingsStore(std::string filePath) : m_registry(std::move(filePath)) {}

// An empty application name falls back to the program's own, so another one's settings are reached
// only when it is named.
QString SettingsStore::SectionKey(const QString& section, const QString& application) {
    return "Software\\Orbisan\\" + (application.isEmpty() ? QStringLiteral("Vantrel") : application) + "\\" +
           section;
}

QVariant SettingsStore::ReadRegSetting(const QString& section, const QString& name,
                                       const QVariant& defaultValue, const QString& application) {
    QVariant v = QueryRegValue(reg::HKEY_LOCAL_MACHINE, SectionKey(section, application), name);
    // Only an empty text counts as missing; a stored 0 is an int and is returned even when a
    // default is given.
    if (!(v.typeId() == QMetaType::QString && v.toString().isEmpty()))
        return v;
    if (defaultValue.isValid())
        return defaultValue;
    return QString();
}

void SettingsStore::WriteRegSetting(const QString& section, const QString& name, const QVariant& value,
                                    const QString& application) {
    const QString key = SectionKey(section, application);
    if (!RegKeyExists(reg::HKEY_LOCAL_MACHINE, key))
        CreateRegKey(reg::HKEY_LOCAL_MACHINE, key);
    SetRegValue(reg::HKEY_LOCAL_MACHINE, key, name, value);
}

bool SettingsStore::RegKeyExists(reg::Root root, const QString& subKey) {
    reg::HKEY h;
    m_registry.RegOpenKey(root, Ansi(subKey), &h);
    bool exists = h.open;
    m_registry.RegCloseKey(h);
    return exists;
}

void SettingsStore::CreateRegKey(reg::Root root, const QString& subKey) {
    reg::HKEY h;
    m_registry.RegCreateKey(root, Ansi(subKey), &h);
    m_registry.RegCloseKey(h);
}

QVariant SettingsStore::QueryRegValue(reg::Root root, const QString& subKey, const QString& name) {
    reg::HKEY h;
    QVariant result = QString();
    if (m_registry.RegOpenKey(root, Ansi(subKey), &h) == reg::ERROR_SUCCESS) {
        uint32_t type = reg::REG_NONE, size = 0;
        const std::string valueName = Ansi(name);
        // The first query has no buffer and only asks for type and size, so that the text buffer
        // can be made to fit. Types other than the three handled leave the result an empty text.
        m_registry.RegQueryValueEx(h, valueName, &type, nullptr, &size);
        if (type == reg::REG_SZ || type == reg::REG_MULTI_SZ) {
            std::string buffer(size, ' ');
            uint32_t got = size;
            if (m_registry.RegQueryValueEx(h, valueName, &type, reinterpret_cast<uint8_t*>(buffer.data()),
                                           &got) == reg::ERROR_SUCCESS) {
                if (type == reg::REG_SZ) {
                    // The stored size counts the terminator: "abc" takes 4 bytes, and the last is
                    // cut off here.
                    if (got > 0 && buffer[got - 1] == '\0')
                        buffer.resize(got - 1);
                    result = QString::fromLocal8Bit(buffer.data(), qsizetype(buffer.size()));
                } else {
                    QStringList list;
                    size_t start = 0;
                    // Each zero byte ends one entry: the bytes a, 0, b, 0, 0 give "a", "b" and an
                    // empty entry, and the list is then filled up to 11.
                    for (size_t i = 0; i < got; ++i) {
                        if (buffer[i] == '\0') {
                            list << QString::fromLocal8Bit(buffer.data() + start, qsizetype(i - start));
                            start = i + 1;
                        }
                    }
                    // Slots past the last string read as empty, as the list starts with 11 of them.
                    while (list.size() < 11)
                        list << QString();
                    result = list;
                }
            }
        } else if (type == reg::REG_DWORD) {
            // The number is stored low byte first; FF FF FF FF reads back as -1, the value written
            // for True.
            uint8_t bytes[4];
            uint32_t got = 4;
            if (m_registry.RegQueryValueEx(h, valueName, &type, bytes, &got) == reg::ERROR_SUCCESS &&
                got == 4)
                result = int32_t(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | uint32_t(bytes[3]) << 24);
        }
    }
    m_registry.RegCloseKey(h);
    return result;
}

void SettingsStore::SetRegValue(reg::Root root, const QString& subKey, const QString& name,
                                const QVariant& value) {
    reg::HKEY h;
    m_registry.RegCreateKey(root, Ansi(subKey), &h);
    if (IsNumericValue(value)) {
        uint32_t n = static_cast<uint32_t>(ToInt32(value));
        uint8_t bytes[4] = {uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24)};
        m_registry.RegSetValueEx(h, Ansi(name), reg::REG_DWORD, bytes, 4);
    } else {
        std::string text = Ansi(value.toString());
        text.push_back('\0');
        m_registry.RegSetValueEx(h, Ansi(name), reg::REG_SZ, reinterpret_cast<const uint8_t*>(text.data()),
                                 static_cast<uint32_t>(text.size()));
    }
    m_registry.RegCloseKey(h);
}
