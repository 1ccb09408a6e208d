#pragma once
#include <QString>
#include <string>

class Prompts;

// Small routines shared by the whole system and the report box for
// unexpected errors. The trace values are one set per deliverable: the
// hyperlink library links its own copy.
namespace modDebugLog {

extern int32_t TraceCount;
extern double TraceStep;
extern QString CurrentEvent;

// True exactly when the length of the named file can be read and is above zero.
bool FileExists(const std::string& nativePath);
// 1-based position of the last (possibly overlapping) occurrence of `sought`,
// 0 when absent, -1 when `text` is shorter than 2 characters or than `sought`.
int32_t InStrLast(const QString& text, const QString& sought);
int32_t InStrLast(const std::string& text, const std::string& sought);
// The seven-line report; the lines as shown, each ended by CR LF.
QString SystemErrorText(double number, const QString& description, const QString& source);
void ShowSystemError(Prompts& prompts, double number, const QString& description, const QString& source);

} // namespace modDebugLog
