/*
 * Builds the text of the error report from the current trace values and shows it in a message box,
 * and adds two small helpers, for testing files and for searching text backwards. The trace values
 * are plain globals read at the moment the report is built, so they describe the failing step only
 * if they were set before it.
 */
#include "support/modDebugLog.h"

#include "platform/Fs.h"
#include "platform/Numbers.h"
#include "platform/Prompts.h"

#include <QCoreApplication>

namespace modDebugLog {

int32_t TraceCount = 0;
double TraceStep = 0;
QString CurrentEvent;

bool FileExists(const std::string& nativePath) {
    int64_t length = 0;
    return fs::FileLengthNoThrow(nativePath, &length) && length > 0;
}

int32_t InStrLast(const std::string& text, const std::string& sought) {
    // The length test comes first, so even "a" sought in "a" gives -1 and not 1.
    if (text.size() < 2 || text.size() < sought.size())
        return -1;
    int32_t result = 0;
    // Moving on by one character finds overlapping matches: "aa" in "aaa" is found at 0 and then
    // at 1, so the result is 2.
    for (size_t pos = text.find(sought); pos != std::string::npos; pos = text.find(sought, pos + 1))
        result = int32_t(pos) + 1;
    return result;
}

// Counts UTF-16 units where the other overload counts bytes, so the two can differ on text that is
// not ASCII.
int32_t InStrLast(const QString& text, const QString& sought) {
    if (text.size() < 2 || text.size() < sought.size())
        return -1;
    int32_t result = 0;
    qsizetype start = 0;
    for (;;) {
        qsizetype pos = text.indexOf(sought, start, Qt::CaseSensitive);
        if (pos < 0)
            return result;
        result = int32_t(pos) + 1;
        start = pos + 1;
    }
}

QString SystemErrorText(double number, const QString& description, const QString& source) {
    // One arg call with all six values fills the markers in a single pass, so a "%1" inside the
    // description stays as it is.
    return QCoreApplication::translate("modDebugLog", "---------- Error on processing ---------\r\n"
                                                      "Count       : %1\r\n"
                                                      "Step        : %2\r\n"
                                                      "Event       : %3\r\n"
                                                      "Err Number  : %4\r\n"
                                                      "Description : %5\r\n"
                                                      "Source      : %6\r\n")
        .arg(FormatNumber(TraceCount, "#,##0"), GeneralNumber(TraceStep), CurrentEvent, GeneralNumber(number),
             description, source);
}

void ShowSystemError(Prompts& prompts, double number, const QString& description, const QString& source) {
    // Covers both the building of the text and the first box. An exception from either is shown in
    // its own box instead of reaching the caller.
    try {
        prompts.MessageBox(SystemErrorText(number, description, source),
                           QCoreApplication::translate("modDebugLog", "System Error"), Prompts::OkOnly);
    } catch (const std::exception& e) {
        prompts.MessageBox(
            QString::fromLocal8Bit(e.what()),
            QCoreApplication::translate("modDebugLog", "Display Error: %1").arg(GeneralNumber(5)),
            Prompts::OkOnly);
    }
}

} // namespace modDebugLog
