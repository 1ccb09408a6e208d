/*
 * Sends one message with an optional attachment through libcurl. MailSession::SignOn must run
 * first: it fills in the sender and stores the settings that MailMessage reads through its session
 * pointer, so the session has to outlive the message's use of it. Send checks the recipient and
 * sender, looks up a login, refuses it if the connection could be plain text, then has
 * ComposeMessage build the whole message in memory and streams it to the server. Errors found on
 * the way leave through Fail as exceptions, so handles and lists are held by owners that free them
 * while the stack unwinds.
 */
#include "platform/Mail.h"

#include "platform/MimeMessage.h"
#include "platform/Netrc.h"
#include "platform/SystemError.h"

#include <QCoreApplication>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <curl/curl.h>
#include <memory>
#include <optional>
#include <pwd.h>
#include <unistd.h>

namespace mail {

namespace {

struct CurlDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct SlistDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
struct UrlDeleter {
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
};

// Being noreturn, it lets callers go on without an else branch: the code after a failed check is
// simply not reached.
[[noreturn]] void Fail(const std::string& why) {
    throw SystemError(MailError, why, "Mail");
}

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char above 0x7f can be.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

bool HasLineBreak(const std::string& s) {
    return s.find('\r') != std::string::npos || s.find('\n') != std::string::npos;
}

std::string HostName() {
    // Zeroed and filled to one byte less than its size, so the text is terminated even when
    // gethostname cuts off a long name.
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) != 0 || !host[0])
        return "localhost";
    return host;
}

struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    ~CurlGlobal() { curl_global_cleanup(); }
};
// The parts of the server address that decide how a password may travel.
struct ServerUrl {
    std::string scheme;
    std::string host;
    bool hasUser = false; // a login written into the address itself
};

// Never throws for a bad address: scheme and host stay empty and hasUser false, and the callers
// must cope with that. An address without a scheme is still parsed, with curl guessing the scheme.
ServerUrl ParseServer(const std::string& server) {
    ServerUrl out;
    std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
    if (!url || curl_url_set(url.get(), CURLUPART_URL, server.c_str(), CURLU_GUESS_SCHEME) != CURLUE_OK)
        return out;
    // curl allocates the text of each part, so it is copied into a string and then given back with
    // curl_free. A part that is absent comes out as an empty string.
    auto part = [&](CURLUPart which) {
        char* text = nullptr;
        std::string value;
        if (curl_url_get(url.get(), which, &text, 0) == CURLUE_OK && text)
            value = text;
        curl_free(text);
        return value;
    };
    out.scheme = Lower(part(CURLUPART_SCHEME));
    out.host = part(CURLUPART_HOST);
    // An IPv6 host comes back from curl in brackets; they are dropped so that the bare host is
    // what gets looked up in the netrc file. A host of 7 characters with brackets keeps its inner
    // 5. The size test leaves a lone pair of brackets as it is.
    if (out.host.size() > 2 && out.host.front() == '[' && out.host.back() == ']')
        out.host = out.host.substr(1, out.host.size() - 2);
    out.hasUser = !part(CURLUPART_USER).empty();
    return out;
}

// The message, handed to curl piece by piece.
struct Upload {
    // Borrowed, not copied: the string must stay alive and unchanged until the transfer is over.
    const std::string* data;
    size_t offset = 0;
};

// curl calls this until it returns 0, which marks the end of the data. With a 100000 byte message
// and a 65536 byte buffer, the calls return 65536, then 34464, then 0. The offset never passes the
// size, so the subtraction cannot wrap.
size_t ReadUpload(char* buffer, size_t size, size_t count, void* user) {
    auto* upload = static_cast<Upload*>(user);
    const size_t n = std::min(size * count, upload->data->size() - upload->offset);
    std::memcpy(buffer, upload->data->data() + upload->offset, n);
    upload->offset += n;
    return n;
}

// The login from ~/.netrc; its password is wiped from memory once the send is over.
struct HeldLogin {
    std::optional<netrc::Login> value;
    ~HeldLogin() {
        if (!value)
            return;
        // Written through a volatile pointer because the compiler could otherwise drop writes to
        // memory that is about to be freed.
        volatile char* p = value->password.data();
        for (size_t i = 0; i < value->password.size(); ++i)
            p[i] = 0;
    }
};
} // namespace

std::string DefaultFromAddress() {
    std::string user;
    // getpwuid gives null for a user id without an account entry, so the fixed name below stands
    // in.
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_name)
        user = pw->pw_name;
    if (user.empty())
        user = "vantrel";
    return user + "@" + HostName();
}

// Only two cases give the empty answer: an smtps scheme, or a TLS mode of "required" in any letter
// case. Everything else is refused, including an address that does not parse and a mode that is
// not known, so a typing error in the settings cannot expose a password.
std::string PasswordTlsRefusal(const ServerSettings& settings) {
    const std::string tls = Lower(settings.tls);
    const ServerUrl url = ParseServer(settings.server);
    if (url.scheme == "smtps" || tls == "required")
        return {};
    const QString host = url.host.empty() ? QCoreApplication::translate("Mail", "the mail server")
                                          : QString::fromStdString(url.host);
    const QString how = QCoreApplication::translate(
        "Mail", " Set \"TLS Mode\" in section \"Mail\" of the settings to \"required\", or give "
                "\"SMTP Server\" an smtps:// address.");
    if (tls == "starttls")
        return (QCoreApplication::translate(
                    "Mail",
                    "The mail was not sent: with \"TLS Mode\" \"starttls\" the password for %1 would go out "
                    "unencrypted to a server that does not offer STARTTLS.")
                    .arg(host) +
                how)
            .toStdString();
    // Both texts go into a single arg call, which replaces them in one pass; chained calls could
    // take a "%2" inside the configured mode for a place marker.
    return (QCoreApplication::translate("Mail", "The mail was not sent: with \"TLS Mode\" \"%1\" the "
                                                "password for %2 would go out unencrypted.")
                .arg(QString::fromStdString(settings.tls), host) +
            how)
        .toStdString();
}

std::string MimeTypeFor(const std::string& path) {
    // The last dot decides and letter case does not: "scan.v2.TIF" gives "tif" and so image/tiff.
    // A path without a dot, or with an extension not listed, falls through to the generic binary
    // type.
    const auto dot = path.find_last_of('.');
    const std::string ext = dot == std::string::npos ? "" : Lower(path.substr(dot + 1));
    if (ext == "tif" || ext == "tiff")
        return "image/tiff";
    if (ext == "jpg" || ext == "jpeg")
        return "image/jpeg";
    if (ext == "png")
        return "image/png";
    if (ext == "bmp")
        return "image/bmp";
    if (ext == "gif")
        return "image/gif";
    if (ext == "pbm" || ext == "pgm" || ext == "ppm" || ext == "pnm")
        return "image/x-portable-anymap";
    return "application/octet-stream";
}

bool IsPlainAddress(const std::string& a) {
    const auto at = a.find('@');
    // Demands exactly one @ with text on both sides. For "a@" the sign is at 1 and 1 + 1 reaches
    // the size 2, so it is rejected; "a@b" has size 3 and passes.
    if (a.empty() || at == std::string::npos || at == 0 || at + 1 >= a.size() ||
        a.find('@', at + 1) != std::string::npos)
        return false;
    return std::none_of(a.begin(), a.end(), [](unsigned char c) {
        // The bound 0x20 covers the space and all control characters, CR and LF among them. The
        // remaining characters could end the address or start another one, since Send puts it
        // between angle brackets. Bytes above 0x7f are let through.
        return c <= 0x20 || c == 0x7f || c == '<' || c == '>' || c == ',' || c == ';' || c == '"';
    });
}

void MailSession::SignOn(const ServerSettings& settings) {
    // curl's global setup has to come before its first handle; as a function static it runs once,
    // at the first sign-on, and is undone at program exit.
    static CurlGlobal global;
    m_settings = settings;
    if (m_settings.from.empty())
        m_settings.from = DefaultFromAddress();
    if (m_settings.server.empty())
        Fail(QCoreApplication::translate(
                 "Mail", "No mail server is set (setting \"SMTP Server\" in section \"Mail\").")
                 .toStdString());
    // Set last, so an empty server address never switches the flag on.
    m_signedOn = true;
}

void MailSession::SignOff() {
    // The settings stay in place; only the flag that ResolveName and SessionID look at changes.
    m_signedOn = false;
}

void MailMessage::Compose() {
    RecipAddress.clear();
    MsgSubject.clear();
    MsgNoteText.clear();
    AttachmentPathName.clear();
    m_resolved = false;
}

void MailMessage::ResolveName() {
    // Cleared before the checks, so that after a failed one Send will run them again rather than
    // rely on an earlier success.
    m_resolved = false;
    if (!m_session || !m_session->SignedOn())
        Fail(QCoreApplication::translate("Mail", "The mail session is not signed on.").toStdString());
    if (RecipAddress.empty())
        Fail(QCoreApplication::translate("Mail", "No recipient address was given.").toStdString());
    // One plain address only: a typed text must never add recipients or headers.
    if (!IsPlainAddress(RecipAddress))
        Fail(QCoreApplication::translate("Mail", "The recipient address \"%1\" is not a valid mail address.")
                 .arg(QString::fromStdString(RecipAddress))
                 .toStdString());
    m_resolved = true;
}

void MailMessage::Send() {
    if (!m_resolved)
        ResolveName();
    const ServerSettings& s = m_session->Settings();
    if (!IsPlainAddress(s.from))
        Fail(QCoreApplication::translate("Mail", "The sender address \"%1\" is not a valid mail address.")
                 .arg(QString::fromStdString(s.from))
                 .toStdString());

    // A password goes only over a connection that cannot fall back to plain text.
    const ServerUrl url = ParseServer(s.server);
    // Declared ahead of the curl handle and therefore destroyed after it, also when Fail throws.
    HeldLogin held;
    // A login written into the address takes precedence: the netrc file is then not read, and curl
    // takes the login from the URL.
    if (!url.hasUser)
        held.value = netrc::Find(netrc::DefaultPath(), url.host);
    const std::optional<netrc::Login>& login = held.value;
    if (url.hasUser || login)
        if (const std::string refusal = PasswordTlsRefusal(s); !refusal.empty())
            Fail(refusal);

    // A line break in the subject could begin a new header, so each CR and each LF becomes a
    // space: "A", CR, LF, "B" turns into "A" and "B" with two spaces between.
    std::string subject = MsgSubject;
    std::replace(subject.begin(), subject.end(), '\r', ' ');
    std::replace(subject.begin(), subject.end(), '\n', ' ');
    if (HasLineBreak(AttachmentPathName))
        Fail(QCoreApplication::translate("Mail", "The attachment name is not valid.").toStdString());
    const std::string message =
        ComposeMessage({s.from, RecipAddress, subject, MsgNoteText, AttachmentPathName,
                        MimeTypeFor(AttachmentPathName), HostName()});
    // Kept before the transfer starts, so LastHeaders also shows the headers of a message the
    // server then refused.
    m_lastHeaders = HeaderBlock(message);

    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl)
        Fail(QCoreApplication::translate("Mail", "The mail system could not be started.").toStdString());
    char errbuf[CURL_ERROR_SIZE] = {};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, s.server.c_str());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errbuf);
    // curl reads no ~/.netrc of its own: the login is the one checked above.
    curl_easy_setopt(c, CURLOPT_NETRC, long(CURL_NETRC_IGNORED));
    if (login) {
        curl_easy_setopt(c, CURLOPT_USERNAME, login->login.c_str());
        curl_easy_setopt(c, CURLOPT_PASSWORD, login->password.c_str());
    }
    curl_easy_setopt(c, CURLOPT_TIMEOUT, s.timeoutSeconds);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 20L);
    // Keeps curl from using signals for its timeouts, which would be unsafe in a program with
    // several threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    const std::string tls = Lower(s.tls);
    // ALL makes the transfer fail when TLS cannot be had, TRY carries on in plain text, and any
    // other mode asks for none. The casts to long matter because curl_easy_setopt is variadic and
    // reads a long here.
    curl_easy_setopt(c, CURLOPT_USE_SSL,
                     long(tls == "required"   ? CURLUSESSL_ALL
                          : tls == "starttls" ? CURLUSESSL_TRY
                                              : CURLUSESSL_NONE));
    if (!s.caFile.empty())
        curl_easy_setopt(c, CURLOPT_CAINFO, s.caFile.c_str());
    const std::string from = "<" + s.from + ">";
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.c_str());
    // curl does not copy this list, so it must live until curl_easy_perform has returned.
    std::unique_ptr<curl_slist, SlistDeleter> rcpt(
        curl_slist_append(nullptr, ("<" + RecipAddress + ">").c_str()));
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt.get());
    Upload upload{&message};
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, &ReadUpload);
    curl_easy_setopt(c, CURLOPT_READDATA, &upload);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(message.size()));

    const CURLcode rc = curl_easy_perform(c);
    if (rc != CURLE_OK) {
        // Stays 0 when the server never answered, and then no reply code is added to the reason.
        long response = 0;
        curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &response);
        // The buffer usually says more than the generic text for the code, but curl may leave it
        // empty, hence the fallback.
        std::string reason = errbuf[0] ? errbuf : curl_easy_strerror(rc);
        if (response > 0)
            reason += " (server reply " + std::to_string(response) + ")";
        Fail(QCoreApplication::translate("Mail", "The message could not be sent: %1")
                 .arg(QString::fromStdString(reason))
                 .toStdString());
    }
}

} // namespace mail
