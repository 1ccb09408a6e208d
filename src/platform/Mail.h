#pragma once
#include <string>
#include <vector>

// Mail through an SMTP server with libcurl: a session that is signed on and
// off around one message, and the message with its attachment. The server,
// sender and TLS mode come from the settings; credentials only from
// ~/.netrc, never stored or logged by us. Failures throw SystemError with
// the server's reason.
namespace mail {

struct ServerSettings {
    std::string server = "smtp://localhost:25"; // smtp:// or smtps://
    std::string from;                           // empty: the user at the host name
    std::string tls = "none";                   // "none", "starttls" (when offered) or "required"
    long timeoutSeconds = 60;
};

std::string DefaultFromAddress();
// The MIME type of an attachment, by its extension.
std::string MimeTypeFor(const std::string& path);
// True for one plain address: something@something, no spaces, brackets or line breaks.
bool IsPlainAddress(const std::string& address);

class MailSession {
public:
    void SignOn(const ServerSettings& settings);
    void SignOff();
    bool SignedOn() const { return m_signedOn; }
    // The handle a message takes to know its session.
    const MailSession* SessionID() const { return m_signedOn ? this : nullptr; }
    const ServerSettings& Settings() const { return m_settings; }

private:
    ServerSettings m_settings;
    bool m_signedOn = false;
};

class MailMessage {
public:
    void SetSessionID(const MailSession* session) { m_session = session; }
    void Compose();
    std::string RecipAddress;
    std::string MsgSubject;
    std::string MsgNoteText;
    std::string AttachmentPathName;
    // Checks the recipient before anything is sent.
    void ResolveName();
    // Hands the message to the server; returns when the server has accepted it.
    void Send();
    // The message as it was handed over (for diagnostics in tests).
    const std::string& LastHeaders() const { return m_lastHeaders; }

private:
    const MailSession* m_session = nullptr;
    bool m_resolved = false;
    std::string m_lastHeaders;
};

} // namespace mail
