#pragma once
#include "platform/ControlAbi.h"

#include <QFont>
#include <QString>
#include <utility>
#include <vector>

// A hosted control's saved properties in a readable text form, one
// "Key = value" line per entry, in the order the control wrote them. Texts
// are quoted ("%" and '"' and control characters as %XX), Booleans are
// True/False, colours 0x00BBGGRR, fonts a quoted "Name, size, styles" text.
// A key may occur more than once; reading takes its last occurrence, so
// entries that a control writes twice come back the same both times.
class PropertyBag : public ctl::IPropertyBag {
public:
    struct Entry {
        QString key;
        QString text; // the stored form
    };
    std::vector<Entry> entries;

    PropertyBag() = default;
    PropertyBag(const PropertyBag&) = default;
    PropertyBag& operator=(const PropertyBag&) = default;
    virtual ~PropertyBag() = default;

    // Blank lines and lines starting with ';' or '#' are comments; lines that
    // are not "Key = value" are skipped.
    static PropertyBag Parse(const QString& text);
    QString Serialize() const;
    // A window's stored controls: "[name]" sections, each one control's bag.
    static std::vector<std::pair<QString, PropertyBag>> ParseForm(const QString& text);

    const Entry* Find(const QString& key) const; // last occurrence, or null
    int Count(const QString& key) const;
    // The stored value converted to `type`; false when it cannot be.
    bool ValueOf(const QString& key, int32_t type, ctl::Value* out) const;

    // ctl::IPropertyBag
    ctl::HRESULT Read(const char* name, ctl::Value* value, ctl::ErrorInfo* error) override;
    ctl::HRESULT Write(const char* name, const ctl::Value* value, const ctl::Value* defaultValue,
                       ctl::ErrorInfo* error) override;

    // Conversions between a value and its stored form. FromText fails with
    // 13 (type mismatch) or 6 (overflow) in *errorNumber.
    static QString ToText(const ctl::Value& value);
    static bool FromText(const QString& text, int32_t type, ctl::Value* out, int* errorNumber);
    static bool SameValue(const ctl::Value& a, const ctl::Value& b);
};

namespace ctl {
QString QuoteText(const QString& text);
// A quoted text is unquoted; anything else comes back as it stands.
QString UnquoteText(const QString& text, bool* wasQuoted = nullptr);
// Decimal, 0x-hex or &H-hex; false for anything else.
bool ParseNumber(const QString& text, double* out);
// "MS Sans Serif, 8.25, Bold Italic Underline Strikeout" (styles optional).
QString FontToText(const QFont& font);
bool FontFromText(const QString& text, QFont* font);
// Value helpers for Qt code on either side.
Value MakeText(int32_t type, const QString& text);
Value MakeNumber(int32_t type, int32_t number);
Value MakeBool(bool b);
Value MakeReal(double r);
Value CopyValue(const Value& v);
QString TextOf(const Value& v);
} // namespace ctl
