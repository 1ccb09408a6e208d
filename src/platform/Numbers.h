#pragma once
#include <QString>

// The leading number of a text: "3.5x" -> 3.5, "EOF" -> 0, " 1 2" -> 12, "&H1F" -> 31.
double Val(const QString& text);
// True when the whole text (spaces around allowed) reads as a number: "12", "-3.5", "1,000", "1e3", "&H1F".
bool IsNumeric(const QString& text);
// Converts a text the way a numeric conversion does; *ok is false when it is not a number.
double ToNumber(const QString& text, bool* ok);
// Nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
double RoundHalfEven(double value);
// A number in general format: whole numbers as plain digits, others with up to 15 significant digits.
QString GeneralNumber(double value);
// Formats a number by a pattern of digit placeholders: sections "positive;negative;zero",
// '0' a digit always shown, '#' a digit shown when significant, ',' thousands separators,
// '.' the decimal point, anything else literal ("#,##0.0 kbytes", "00:", "###,###)").
QString FormatNumber(double value, const QString& pattern);
