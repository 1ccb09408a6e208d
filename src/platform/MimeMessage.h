#pragma once
#include <string>

// A mail message in its wire form, built by GMime so that headers are encoded
// and folded as the mail standards ask (encoded words of at most 75
// characters, header lines of at most 78) and the date is written the same in
// every locale. Lines end in CR LF.
namespace mail {

constexpr int MailError = 32002; // a failure reported by the mail system

struct MessageParts {
    std::string from; // plain addresses
    std::string to;
    std::string subject;    // UTF-8
    std::string text;       // UTF-8
    std::string attachment; // native path; empty for none
    std::string attachmentType;
    std::string host; // the right-hand side of the Message-ID
};

// Throws SystemError when the attachment cannot be read.
std::string ComposeMessage(const MessageParts& parts);
// The header block of a composed message (up to the empty line).
std::string HeaderBlock(const std::string& message);

} // namespace mail
