#pragma once
#include <string>
#include <vector>

// Mail through an SMTP server with libcurl: a session that is signed on and
// off around one message, and the message with its attachment (put together
// by GMime). The server, sender and TLS mode come from the settings;
// credentials only from ~/.netrc, never stored or logged by us, and never
// sent over a connection that may be unencrypted. Failures throw SystemError
// with the server's reason.
namespace mail {

struct ServerSettings {
    std::string server = "smtp://localhost:25"; // smtp:// or smtps://
    std::string from;                           // empty: the user at the host name
    std::string tls = "none";                   // "none", "starttls" (when offered) or "required"
    std::string caFile;                         // empty: the system's certificate authorities
    long timeoutSeconds = 60;
};

std::string DefaultFromAddress();
// Why these settings must not carry a password: the text to show the
// operator, empty when the connection is sure to be encrypted (smtps://, or
// STARTTLS required). A local relay without a login needs no encryption.
std::string PasswordTlsRefusal(const ServerSettings& settings);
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
    // The header block of the message as it was handed over.
    const std::string& LastHeaders() const { return m_lastHeaders; }

private:
    const MailSession* m_session = nullptr;
    bool m_resolved = false;
    std::string m_lastHeaders;
};

} // namespace mail
