/*
 * Converts typed or stored text to doubles and doubles to display text, independent of the user's
 * locale. The two readers, Val and ToNumber, copy the decimal characters they accept into an ASCII
 * string and leave the conversion to ParseC. Val takes the number at the front of the text and
 * gives 0 when there is none, while ToNumber demands that the whole text reads as a number and
 * reports this through ok. In the other direction FormatNumber picks the pattern section and deals
 * with the sign, and FormatSection lays out the digits.
 */
#include "platform/Numbers.h"

#include <QStringList>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace {
// Numbers typed by the operator or kept in settings always use the point,
// whatever decimal separator the user's locale has.
double ParseC(const QString& number) {
    // Built on the first call and kept for the life of the program. strtod_l takes the locale as
    // an argument, so the process-wide locale is neither consulted nor changed.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return strtod_l(number.toLatin1().constData(), nullptr, c);
}
} // namespace

double Val(const QString& text) {
    // Spaces, tabs and line feeds are passed over anywhere in the number.
    QString s;
    for (QChar c : text)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
            s += c;
    if (s.startsWith("&H", Qt::CaseInsensitive) || s.startsWith("&O", Qt::CaseInsensitive)) {
        const int base = s[1].toUpper() == 'H' ? 16 : 8;
        qint64 n = 0;
        for (int i = 2; i < s.size(); ++i) {
            int d = s[i].isDigit() ? s[i].digitValue() : (s[i].toUpper().unicode() - 'A' + 10);
            // The first character that is no digit of the base ends the number: "&H1FZ" gives 31,
            // because Z counts as 35.
            if (d < 0 || d >= base || (!s[i].isLetterOrNumber()))
                break;
            n = n * base + d;
        }
        return double(n);
    }
    int i = 0;
    QString num;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        num += s[i++];
    bool digits = false;
    while (i < s.size() && s[i].isDigit() && s[i].unicode() < 128) {
        num += s[i++];
        digits = true;
    }
    if (i < s.size() && s[i] == '.') {
        num += s[i++];
        while (i < s.size() && s[i].isDigit() && s[i].unicode() < 128) {
            num += s[i++];
            digits = true;
        }
    }
    // A sign or a point alone, as in "-" or ".", is no number.
    if (!digits)
        return 0;
    if (i < s.size() && (s[i].toUpper() == 'E' || s[i].toUpper() == 'D')) {
        QString exp = "e";
        int j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            exp += s[j++];
        bool expDigits = false;
        while (j < s.size() && s[j].isDigit() && s[j].unicode() < 128) {
            exp += s[j++];
            expDigits = true;
        }
        // The exponent is added only once a digit of it was seen, so "2e+" reads as 2. D works
        // like E and is rewritten to "e", the form strtod knows: "1D3" gives 1000.
        if (expDigits)
            num += exp;
    }
    return ParseC(num);
}

double ToNumber(const QString& text, bool* ok) {
    *ok = false;
    QString s = text.trimmed();
    if (s.isEmpty())
        return 0;
    if (s.startsWith("&H", Qt::CaseInsensitive) || s.startsWith("&O", Qt::CaseInsensitive)) {
        bool good = false;
        qint64 n = s.mid(2).toLongLong(&good, s[1].toUpper() == 'H' ? 16 : 8);
        *ok = good && s.size() > 2;
        return double(n);
    }
    QString t;
    int i = 0;
    if (s[0] == '+' || s[0] == '-')
        t += s[i++];
    bool digits = false, point = false;
    for (; i < s.size(); ++i) {
        QChar c = s[i];
        if (c.isDigit() && c.unicode() < 128) {
            t += c;
            digits = true;
        } else if (c == ',' && !point && digits) {
            // Group sizes are not checked: "1,000" gives 1000 and "1,2" gives 12. A comma before
            // the first digit or after the point ends the scan instead, and the text is refused.
            continue; // thousands separator
        } else if (c == '.' && !point) {
            t += c;
            point = true;
        } else {
            break;
        }
    }
    if (!digits)
        return 0;
    if (i < s.size() && (s[i].toUpper() == 'E' || s[i].toUpper() == 'D')) {
        QString exp = "e";
        int j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            exp += s[j++];
        int start = j;
        while (j < s.size() && s[j].isDigit() && s[j].unicode() < 128)
            exp += s[j++];
        // Stricter than Val: an exponent mark without digits makes the whole text fail.
        if (j == start)
            return 0;
        t += exp;
        i = j;
    }
    // Characters left over mean that the text is more than a number: "3.5x" fails here, where Val
    // returns 3.5.
    if (i != s.size())
        return 0;
    *ok = true;
    return ParseC(t);
}

bool IsNumeric(const QString& text) {
    bool ok;
    ToNumber(text, &ok);
    return ok;
}

double RoundHalfEven(double value) {
    return std::nearbyint(value); // the default rounding mode rounds halves to even
}

QString GeneralNumber(double value) {
    // Below 1e15 a whole double fits a qint64 exactly, so its digits are printed without an
    // exponent. From 1e15 on, 15 significant digits no longer hold the whole number and the
    // exponent form appears: 1e15 gives "1E+15".
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    QString s = QString::number(value, 'g', 15);
    if (s.contains('e')) {
        // 1e+20 -> 1E+20, as the general format writes exponents
        s.replace('e', 'E');
    }
    return s;
}

namespace {

// Formats |value| by one section: integer placeholders, optional decimals, literals.
QString FormatSection(double value, const QString& section) {
    // Takes a value without its sign; FormatNumber adds the minus. For 1234.56 and "#,##0.0" the
    // placeholders span 0 to 6 with the point at 5, which gives one decimal and at least one
    // integer digit. The value is rounded to 1234.6, grouped, and comes out as "1,234.6".
    int firstPh = -1, lastPh = -1, point = -1;
    bool thousands = false;
    for (int i = 0; i < section.size(); ++i) {
        QChar c = section[i];
        if (c == '0' || c == '#') {
            if (firstPh < 0)
                firstPh = i;
            lastPh = i;
        } else if (c == '.' && point < 0 && firstPh >= 0) {
            point = i;
        } else if (c == ',' && firstPh >= 0 && point < 0) {
            thousands = true;
        }
    }
    if (firstPh < 0)
        return section; // nothing but literals
    const int intEnd = point >= 0 ? point : lastPh + 1;
    int decimals = 0, minDecimals = 0;
    if (point >= 0)
        for (int i = point + 1; i <= lastPh; ++i)
            if (section[i] == '0' || section[i] == '#') {
                ++decimals;
                // The last '0' sets how many decimals must stay: "0.0#" shows 1.5 as "1.5" and 2
                // as "2.0".
                if (section[i] == '0')
                    minDecimals = decimals;
            }
    // Every placeholder from the first '0' up to the point always shows a digit.
    int minIntDigits = 0;
    bool zeroSeen = false;
    for (int i = firstPh; i < intEnd; ++i) {
        zeroSeen = zeroSeen || section[i] == '0';
        if (zeroSeen && (section[i] == '0' || section[i] == '#'))
            ++minIntDigits;
    }
    // Round half away from zero, as the format function does.
    const double scale = std::pow(10.0, decimals);
    // The small extra term lifts products that fall just short of a half in binary. 1.005 * 100 is
    // slightly below 100.5, and without the term two decimals would show 1.00 instead of 1.01.
    double rounded = std::floor(std::fabs(value) * scale + 0.5 + 1e-9 * std::fabs(value) * scale) / scale;
    QString fixed = QString::number(rounded, 'f', decimals);
    QString intPart = fixed.section('.', 0, 0);
    QString decPart = decimals > 0 ? fixed.section('.', 1, 1) : QString();
    // A zero integer part is dropped and then padded back as far as the pattern asks: 0.5 gives
    // ".5" with "#.0" and "00.5" with "00.0".
    if (intPart == "0")
        intPart.clear();
    while (intPart.size() < minIntDigits)
        intPart.prepend('0');
    while (decPart.size() > minDecimals && decPart.endsWith('0'))
        decPart.chop(1);
    if (thousands) {
        QString grouped;
        int count = 0;
        for (int i = intPart.size() - 1; i >= 0; --i) {
            grouped.prepend(intPart[i]);
            if (++count % 3 == 0 && i > 0)
                grouped.prepend(',');
        }
        intPart = grouped;
    }
    QString number = intPart;
    if (point >= 0)
        number += "." + decPart; // a bare point stays, as "#.##" shows 5 as "5."
    QString out;
    for (int i = 0; i < firstPh; ++i)
        if (section[i] != ',')
            out += section[i];
    out += number;
    for (int i = lastPh + 1; i < section.size(); ++i)
        out += section[i];
    return out;
}

} // namespace

QString FormatNumber(double value, const QString& pattern) {
    QStringList sections = pattern.split(';');
    QString positive = sections.value(0);
    // An empty zero section falls back to the positive one.
    if (sections.size() >= 3 && value == 0)
        return FormatSection(0, sections[2].isEmpty() ? positive : sections[2]);
    if (value < 0) {
        // The negative section gets the absolute value, so a minus sign appears only if the
        // pattern contains it: -5 with "0;(0)" gives "(5)".
        if (sections.size() >= 2 && !sections[1].isEmpty())
            return FormatSection(-value, sections[1]);
        // Without a negative section the sign is decided after rounding: -0.04 with "0.0" becomes
        // "0.0", while -0.06 becomes "-0.1".
        QString s = FormatSection(-value, positive);
        // A value that rounds to zero shows no minus sign.
        bool anyDigit = false;
        for (QChar c : s)
            if (c.isDigit() && c != '0')
                anyDigit = true;
        return anyDigit ? "-" + s : s;
    }
    return FormatSection(value, positive);
}
