/*
 * Trims trailing line ends from each Leptonica message, keeps it for the calling thread and logs
 * it at debug level; TakeLast hands it over once.
 */
#include "imaging/LeptonicaMessages.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcLeptonica, "vantrel.leptonica", QtWarningMsg)

namespace leptonica_messages {

namespace {
thread_local std::string lastMessage;
}

void Handler(const char* message) {
    std::string text = message ? message : "";
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    lastMessage = text;
    qCDebug(lcLeptonica, "%s", text.c_str());
}

std::string TakeLast() {
    std::string text;
    text.swap(lastMessage);
    return text;
}

} // namespace leptonica_messages
