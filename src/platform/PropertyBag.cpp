/*
 * Keeps a control's properties as lines of text and converts them to and from typed values. Write
 * turns a value into its stored form with ToText and appends an entry; Read looks up the last
 * entry of a name and converts it with FromText to the type that the caller's value already
 * carries. Parse and ParseForm build bags from text, and Serialize writes the entries back in
 * order. The ctl helpers at the top do the quoting, number and font conversions that both
 * directions share, so a change on one side must be matched on the other.
 */
#include "platform/PropertyBag.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cctype>
#include <cmath>

namespace ctl {

QString QuoteText(const QString& text) {
    // Works on UTF-8 bytes. The unsigned cast keeps bytes of non-ASCII letters, negative in a
    // signed char, from passing for control codes. Line breaks become %0D and %0A, so the result
    // stays on one line as Parse needs, and '%' itself becomes %25, so that UnquoteText can tell
    // it from an escape. An empty text still gives two quotes, which Write relies on to tell it
    // from a type that has no stored form.
    const QByteArray utf8 = text.toUtf8();
    QByteArray out = "\"";
    for (char c : utf8) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f || c == '%' || c == '"')
            out += '%' + QByteArray::number(u, 16).rightJustified(2, '0').toUpper();
        else
            out += c;
    }
    out += '"';
    return QString::fromUtf8(out);
}

QString UnquoteText(const QString& text, bool* wasQuoted) {
    const QString t = text.trimmed();
    // A single '"' is both start and end of the text, hence the test for two characters.
    const bool quoted = t.size() >= 2 && t.startsWith('"') && t.endsWith('"');
    if (wasQuoted)
        *wasQuoted = quoted;
    if (!quoted)
        return t;
    // Escapes are decoded to bytes first and read as UTF-8 at the end, so a letter written as two
    // escapes, such as %C3%A9, comes back as one character.
    const QByteArray inner = t.mid(1, t.size() - 2).toUtf8();
    QByteArray out;
    for (qsizetype i = 0; i < inner.size(); ++i) {
        bool ok = false;
        // Both digits must lie inside the text: "%4" at the end stays as it is. isxdigit needs the
        // unsigned cast, since negative values other than EOF are undefined for it.
        if (inner[i] == '%' && i + 2 < inner.size() && std::isxdigit(uchar(inner[i + 1])) &&
            std::isxdigit(uchar(inner[i + 2]))) {
            const int v = inner.mid(i + 1, 2).toInt(&ok, 16);
            if (ok) {
                out += char(v);
                i += 2;
                continue;
            }
        }
        out += inner[i]; // a stray % stays as it is
    }
    return QString::fromUtf8(out);
}

bool ParseNumber(const QString& text, double* out) {
    QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    int base = 10;
    // Basic-style hex may end in '&', so "&H1F&" gives 31.
    if (t.startsWith("&H", Qt::CaseInsensitive)) {
        t = t.mid(2);
        if (t.endsWith('&'))
            t.chop(1);
        base = 16;
    } else if (t.startsWith("0x", Qt::CaseInsensitive)) {
        t = t.mid(2);
        base = 16;
    }
    bool ok = false;
    double v = 0;
    if (base == 16) {
        // Eight digits are the limit of 32 bits. The value is taken as unsigned: "0xFFFFFFFF"
        // gives 4294967295, not -1, and it is left to FromText whether the target type can hold
        // it.
        if (t.isEmpty() || t.size() > 8)
            return false;
        v = double(t.toUInt(&ok, 16));
    } else {
        v = QLocale::c().toDouble(t, &ok);
    }
    // Infinities and NaN are refused, so callers can go straight to their range checks. *out is
    // written on success only.
    if (!ok || !std::isfinite(v))
        return false;
    *out = v;
    return true;
}

QString FontToText(const QFont& font) {
    QStringList styles;
    if (font.bold())
        styles << "Bold";
    if (font.italic())
        styles << "Italic";
    if (font.underline())
        styles << "Underline";
    if (font.strikeOut())
        styles << "Strikeout";
    QString text = font.family() + ", " + QString::number(font.pointSizeF(), 'g', 6);
    if (!styles.isEmpty())
        text += ", " + styles.join(' ');
    return text;
}

bool FontFromText(const QString& text, QFont* font) {
    const QStringList parts = text.split(',');
    // The comma separates the parts, so a family name that contains one can push the count past
    // three and is refused.
    if (parts.size() < 2 || parts.size() > 3)
        return false;
    const QString family = parts[0].trimmed();
    double size = 0;
    if (family.isEmpty() || !ParseNumber(parts[1], &size) || size <= 0 || size > 2048)
        return false;
    QFont f(family);
    // A name with control characters (a code 0 cuts the stored text short) or
    // one Qt would change could not be stored again as it was read: not a font.
    const bool control = std::any_of(family.begin(), family.end(),
                                     [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
    if (control || f.family() != family)
        return false;
    f.setPointSizeF(size);
    if (parts.size() == 3) {
        // Style words may come in any order and case, but one unknown word refuses the whole font.
        // *font is assigned at the very end and keeps its old value on failure.
        for (const QString& word : parts[2].split(' ', Qt::SkipEmptyParts)) {
            if (word.compare("Bold", Qt::CaseInsensitive) == 0)
                f.setBold(true);
            else if (word.compare("Italic", Qt::CaseInsensitive) == 0)
                f.setItalic(true);
            else if (word.compare("Underline", Qt::CaseInsensitive) == 0)
                f.setUnderline(true);
            else if (word.compare("Strikeout", Qt::CaseInsensitive) == 0)
                f.setStrikeOut(true);
            else
                return false;
        }
    }
    *font = f;
    return true;
}

Value MakeText(int32_t type, const QString& text) {
    Value v;
    v.type = type;
    // The UTF-8 buffer lasts only until the end of this statement, so the value needs the
    // duplicate that DupText makes.
    v.text = DupText(text.toUtf8().constData());
    return v;
}

Value MakeNumber(int32_t type, int32_t number) {
    Value v;
    v.type = type;
    v.number = number;
    return v;
}

Value MakeBool(bool b) {
    // True is -1, the same number FromText stores, because SameValue compares the numbers and
    // would take 1 and -1 for different values.
    return MakeNumber(VT_BOOL, b ? -1 : 0);
}

Value MakeReal(double r) {
    Value v;
    v.type = VT_R4;
    v.real = r;
    return v;
}

Value CopyValue(const Value& v) {
    Value c = v;
    // Duplicated again so that the copy and the original do not share one text pointer.
    c.text = v.text ? DupText(v.text) : nullptr;
    return c;
}

QString TextOf(const Value& v) {
    // A null pointer reads as an empty text, which makes the two equal for SameValue.
    return v.text ? QString::fromUtf8(v.text) : QString();
}

} // namespace ctl

namespace {

bool ParseLine(const QString& raw, PropertyBag::Entry* entry) {
    static const QRegularExpression keyPattern("^[A-Za-z_][A-Za-z0-9_]*$");
    const QString line = raw.trimmed();
    if (line.isEmpty() || line.startsWith(';') || line.startsWith('#'))
        return false;
    // The first '=' splits the line, so the text may contain more of them. Position 0 would mean
    // an empty key and is refused together with a missing '='.
    const qsizetype eq = line.indexOf('=');
    if (eq <= 0)
        return false;
    const QString key = line.left(eq).trimmed();
    if (!keyPattern.match(key).hasMatch())
        return false;
    // The entry is touched only after the checks have passed. The text may be empty: "Caption ="
    // is a valid line.
    entry->key = key;
    entry->text = line.mid(eq + 1).trimmed();
    return true;
}

} // namespace

PropertyBag PropertyBag::Parse(const QString& text) {
    PropertyBag bag;
    Entry e;
    for (const QString& line : text.split(QRegularExpression("\r\n|\n|\r")))
        if (ParseLine(line, &e))
            bag.entries.push_back(e);
    return bag;
}

std::vector<std::pair<QString, PropertyBag>> PropertyBag::ParseForm(const QString& text) {
    std::vector<std::pair<QString, PropertyBag>> form;
    Entry e;
    for (const QString& raw : text.split(QRegularExpression("\r\n|\n|\r"))) {
        const QString line = raw.trimmed();
        // A header opens a new bag, even when the name has occurred before, and later entries go
        // to the last bag opened. Entries ahead of the first header belong to no control and are
        // dropped.
        if (line.startsWith('[') && line.endsWith(']')) {
            form.emplace_back(line.mid(1, line.size() - 2).trimmed(), PropertyBag());
        } else if (!form.empty() && ParseLine(line, &e)) {
            form.back().second.entries.push_back(e);
        }
    }
    return form;
}

QString PropertyBag::Serialize() const {
    QString out;
    for (const Entry& e : entries)
        out += e.key + " = " + e.text + "\n";
    return out;
}

const PropertyBag::Entry* PropertyBag::Find(const QString& key) const {
    // Searched from the back so that the last occurrence wins. Names are compared with case. The
    // returned pointer refers into entries and must not be kept across a Write, which may move
    // them.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        if (it->key == key)
            return &*it;
    return nullptr;
}

int PropertyBag::Count(const QString& key) const {
    int n = 0;
    for (const Entry& e : entries)
        n += e.key == key ? 1 : 0;
    return n;
}

bool PropertyBag::ValueOf(const QString& key, int32_t type, ctl::Value* out) const {
    const Entry* e = Find(key);
    int error = 0;
    // A missing key and a failed conversion both give false; the error number is dropped. *out is
    // overwritten without ValueClear, unlike in Read, so it should not hold a text on entry.
    return e && FromText(e->text, type, out, &error);
}

QString PropertyBag::ToText(const ctl::Value& v) {
    switch (v.type) {
    case ctl::VT_BOOL:
        return v.number ? "True" : "False";
    case ctl::VT_I2:
    case ctl::VT_I4:
        return QString::number(v.number);
    case ctl::VT_COLOR:
        // Printed as unsigned, so a negative number keeps its bit pattern: -2147483643 is stored
        // as 0x80000005, and FromText turns it back into the same number.
        return "0x" + QString::number(uint32_t(v.number), 16).rightJustified(8, '0').toUpper();
    case ctl::VT_R4: {
        // Seven digits as a single shows itself; nine where seven would read
        // back as another single, so a stored value never drifts.
        const float f = float(v.real);
        // For example, 16777216 gives 1.677722e+07 with seven digits, which reads back as
        // 16777220, so nine digits are used.
        const QString seven = QString::number(double(f), 'g', 7);
        return QLocale::c().toFloat(seven) == f ? seven : QString::number(double(f), 'g', 9);
    }
    case ctl::VT_BSTR:
    case ctl::VT_FONT:
    case ctl::VT_PICTURE:
        return ctl::QuoteText(ctl::TextOf(v));
    default:
        // An empty result tells Write that the type has no stored form.
        return {};
    }
}

bool PropertyBag::FromText(const QString& text, int32_t type, ctl::Value* out, int* errorNumber) {
    constexpr int TypeMismatch = 13;
    constexpr int Overflow = 6;
    // Quotes are removed whatever the type, so a quoted "12" also reads as a number.
    const QString s = ctl::UnquoteText(text);
    double n = 0;
    const bool numeric = ctl::ParseNumber(s, &n);
    auto fail = [&](int number) {
        *errorNumber = number;
        // *out stays as it was. The failing paths return before a text is duplicated into v, so
        // there is nothing to release.
        return false;
    };
    ctl::Value v;
    v.type = type;
    switch (type) {
    case ctl::VT_BSTR:
    case ctl::VT_PICTURE:
        v.text = ctl::DupText(s.toUtf8().constData());
        break;
    case ctl::VT_FONT: {
        QFont f;
        if (!ctl::FontFromText(s, &f))
            return fail(TypeMismatch);
        // Written out again in the uniform form: "Arial,8,italic bold" becomes "Arial, 8, Bold
        // Italic". SameValue compares font texts and would otherwise see a difference in mere
        // spelling.
        v.text = ctl::DupText(ctl::FontToText(f).toUtf8().constData());
        break;
    }
    case ctl::VT_BOOL:
        if (s.compare("True", Qt::CaseInsensitive) == 0)
            v.number = -1;
        else if (s.compare("False", Qt::CaseInsensitive) == 0)
            v.number = 0;
        else if (numeric)
            v.number = n != 0 ? -1 : 0;
        else
            return fail(TypeMismatch);
        break;
    case ctl::VT_I2:
    case ctl::VT_I4: {
        if (!numeric)
            return fail(TypeMismatch);
        // Rounded before the range check, since rounding can leave the range: 32767.5 becomes
        // 32768 and overflows a VT_I2, while 2.5 becomes 2.
        const double r = std::nearbyint(n); // halves to even
        const double lo = type == ctl::VT_I2 ? -32768.0 : -2147483648.0;
        const double hi = type == ctl::VT_I2 ? 32767.0 : 2147483647.0;
        if (r < lo || r > hi)
            return fail(Overflow);
        v.number = int32_t(r);
        break;
    }
    case ctl::VT_COLOR: {
        if (!numeric)
            return fail(TypeMismatch);
        const double r = std::nearbyint(n);
        if (r < -2147483648.0 || r > 4294967295.0)
            return fail(Overflow);
        // Both signed and unsigned spellings of 32 bits are accepted. The step through int64_t is
        // needed because converting a negative double straight to an unsigned type is undefined.
        v.number = int32_t(uint32_t(int64_t(r)));
        break;
    }
    case ctl::VT_R4:
        if (!numeric)
            return fail(TypeMismatch);
        if (std::fabs(n) > 3.402823e38)
            return fail(Overflow);
        // Narrowed to single precision, so v.real holds what a float can carry.
        v.real = double(float(n));
        break;
    default:
        return fail(TypeMismatch);
    }
    *out = v;
    return true;
}

bool PropertyBag::SameValue(const ctl::Value& a, const ctl::Value& b) {
    if (a.type != b.type)
        return false;
    switch (a.type) {
    case ctl::VT_R4:
        // MakeReal keeps the full double while FromText narrows it, so both sides are narrowed
        // before they are compared.
        return float(a.real) == float(b.real);
    case ctl::VT_BSTR:
    case ctl::VT_FONT:
    case ctl::VT_PICTURE:
        return ctl::TextOf(a) == ctl::TextOf(b);
    default:
        return a.number == b.number;
    }
}

namespace {
void SetError(ctl::ErrorInfo* error, int number, const QString& description) {
    if (!error)
        return;
    // Cleared before the new texts are set, so that nothing of an earlier error remains.
    ctl::ErrorClear(error);
    error->number = number;
    error->description = ctl::DupText(description.toUtf8().constData());
    error->source = ctl::DupText("PropertyBag");
}
} // namespace

ctl::HRESULT PropertyBag::Read(const char* name, ctl::Value* value, ctl::ErrorInfo* error) {
    const Entry* e = Find(QString::fromUtf8(name));
    if (!e)
        return ctl::S_OK; // the default stays
    // Converted into a separate value first: if that fails, the caller's value is still whole. On
    // success the old content is cleared and the text pointer passes to the caller.
    ctl::Value read;
    int number = 0;
    if (!FromText(e->text, value->type, &read, &number)) {
        SetError(error, number,
                 QString(number == 6 ? "Overflow" : "Type mismatch") + " in the saved property " +
                     QString::fromUtf8(name) + " = " + e->text);
        // Overflow returns this code too; only error->number tells 6 from 13.
        return ctl::DISP_E_TYPEMISMATCH;
    }
    ctl::ValueClear(value);
    *value = read;
    return ctl::S_OK;
}

ctl::HRESULT PropertyBag::Write(const char* name, const ctl::Value* value, const ctl::Value* defaultValue,
                                ctl::ErrorInfo* error) {
    if (!name || !*name || !value) {
        SetError(error, 5, "Invalid procedure call or argument");
        return ctl::E_INVALIDARG;
    }
    // A value equal to its default is not stored. Read then finds no entry for it and leaves the
    // default the caller passed in.
    if (defaultValue && SameValue(*value, *defaultValue))
        return ctl::S_OK;
    const QString text = ToText(*value);
    // Texts are stored with quotes and numbers have digits, so an empty form means a type that
    // ToText does not know. VT_EMPTY alone may be stored that way.
    if (value->type != ctl::VT_EMPTY && text.isEmpty()) {
        SetError(error, 13, "Type mismatch: the property " + QString::fromUtf8(name) + " cannot be stored");
        return ctl::DISP_E_TYPEMISMATCH;
    }
    // Appended without looking for an older entry of the same name; Find picks the newer one.
    entries.push_back({QString::fromUtf8(name), text});
    return ctl::S_OK;
}
