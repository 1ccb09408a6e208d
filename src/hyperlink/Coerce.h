#pragma once
#include "platform/ControlAbi.h"
#include "platform/SystemError.h"

#include <QFont>
#include <QString>

// Conversions of the values a host passes in to the types of the control's
// properties. A value that does not convert raises the control's error:
// 13 type mismatch, 6 overflow, 380 invalid property value.
namespace ravelle {

constexpr int TypeMismatch = 13;
constexpr int Overflow = 6;
constexpr int InvalidPropertyValue = 380;
constexpr int NotSupported = 438;
constexpr int WrongArguments = 450;

[[noreturn]] void Raise(int number);
const char* ErrorDescription(int number);

bool ToBool(const ctl::Value& v);
int16_t ToInt16(const ctl::Value& v);
float ToSingle(const ctl::Value& v);
QString ToText(const ctl::Value& v);
// 0x00BBGGRR, or a system colour 0x80000000 | index (index up to 24).
uint32_t ToColor(const ctl::Value& v);
QFont ToFont(const ctl::Value& v);

// Hands an error to the host.
void FillError(ctl::ErrorInfo* error, const SystemError& e);

} // namespace ravelle
