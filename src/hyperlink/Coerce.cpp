/*
 * Turns the loosely typed values a host passes into the types the control's properties use. The
 * numeric conversions go through Number, which reduces a value to a double; each caller then does
 * its own rounding and range check. Text and fonts are read from the value directly. Failures
 * leave through Raise as a SystemError, which FillError can copy into the host's error record.
 */
#include "hyperlink/Coerce.h"

#include "platform/PropertyBag.h"

#include <cmath>

namespace ravelle {

const char* ErrorDescription(int number) {
    switch (number) {
    case TypeMismatch:
        return "Type mismatch";
    case Overflow:
        return "Overflow";
    case InvalidPropertyValue:
        return "Invalid property value";
    case NotSupported:
        return "Object doesn't support this property or method";
    case WrongArguments:
        return "Wrong number of arguments or invalid property assignment";
    default:
        return "Application-defined or object-defined error";
    }
}

void Raise(int number) {
    throw SystemError(number, ErrorDescription(number), "Ravelle");
}

namespace {

// An empty value counts as 0 and the word True as -1, in any letter case; other text must parse as
// a number.
double Number(const ctl::Value& v) {
    switch (v.type) {
    case ctl::VT_EMPTY:
        return 0;
    case ctl::VT_BOOL:
    case ctl::VT_I2:
    case ctl::VT_I4:
        return v.number;
    case ctl::VT_COLOR:
        // Read as unsigned, so a system colour with its top bit set comes out positive: 0x80000005
        // gives 2147483653.
        return double(uint32_t(v.number));
    case ctl::VT_R4:
        return v.real;
    case ctl::VT_BSTR: {
        double d = 0;
        const QString t = ctl::TextOf(v).trimmed();
        if (t.compare("True", Qt::CaseInsensitive) == 0)
            return -1;
        if (t.compare("False", Qt::CaseInsensitive) == 0)
            return 0;
        if (!ctl::ParseNumber(t, &d))
            Raise(TypeMismatch);
        return d;
    }
    default:
        Raise(TypeMismatch);
    }
}

} // namespace

bool ToBool(const ctl::Value& v) {
    return Number(v) != 0;
}

int16_t ToInt16(const ctl::Value& v) {
    const double r = std::nearbyint(Number(v)); // halves to even
    // The check follows the rounding, so 32767.4 is accepted as 32767 while 32767.5 becomes 32768
    // and overflows.
    if (r < -32768.0 || r > 32767.0)
        Raise(Overflow);
    return int16_t(r);
}

float ToSingle(const ctl::Value& v) {
    const double d = Number(v);
    if (!std::isfinite(d) || std::fabs(d) > 3.402823e38)
        Raise(Overflow);
    return float(d);
}

QString ToText(const ctl::Value& v) {
    switch (v.type) {
    case ctl::VT_EMPTY:
        return {};
    case ctl::VT_BOOL:
        return v.number ? "True" : "False";
    case ctl::VT_I2:
    case ctl::VT_I4:
        return QString::number(v.number);
    case ctl::VT_COLOR:
        return QString::number(uint32_t(v.number));
    case ctl::VT_R4:
        // Seven significant digits hide the noise of single precision: 0.1 prints as 0.1, not
        // 0.100000001.
        return QString::number(double(float(v.real)), 'g', 7);
    case ctl::VT_BSTR:
        return ctl::TextOf(v);
    default:
        Raise(TypeMismatch);
    }
}

uint32_t ToColor(const ctl::Value& v) {
    const double r = std::nearbyint(Number(v));
    // The range covers a colour written as signed or unsigned: -2147483643 and 2147483653 both end
    // as 0x80000005. The step through int64_t is needed because converting a negative double
    // straight to an unsigned type is undefined.
    if (r < -2147483648.0 || r > 4294967295.0)
        Raise(Overflow);
    const uint32_t c = uint32_t(int64_t(r));
    const bool system = (c & 0x80000000u) != 0;
    if (system ? (c & 0x7fffffffu) > 24 : c > 0x00ffffffu)
        Raise(InvalidPropertyValue);
    return c;
}

QFont ToFont(const ctl::Value& v) {
    QFont f;
    if ((v.type != ctl::VT_FONT && v.type != ctl::VT_BSTR) || !ctl::FontFromText(ctl::TextOf(v), &f))
        Raise(TypeMismatch);
    return f;
}

void FillError(ctl::ErrorInfo* error, const SystemError& e) {
    if (!error)
        return;
    ctl::ErrorClear(error);
    error->number = e.number;
    error->description = ctl::DupText(e.what());
    error->source = ctl::DupText(e.source.c_str());
}

} // namespace ravelle
