#include "platform/Mail.h"

#include "platform/SystemError.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <ctime>
#include <curl/curl.h>
#include <memory>
#include <pwd.h>
#include <random>
#include <unistd.h>

namespace mail {

namespace {
constexpr int MailError = 32002; // a failure reported by the mail system

struct CurlDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct SlistDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
struct MimeDeleter {
    void operator()(curl_mime* m) const { curl_mime_free(m); }
};

[[noreturn]] void Fail(const std::string& why) {
    throw SystemError(MailError, why, "Mail");
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

bool HasLineBreak(const std::string& s) {
    return s.find('\r') != std::string::npos || s.find('\n') != std::string::npos;
}

// A header text: plain ASCII as it is, anything else as an RFC 2047 encoded word.
std::string HeaderText(const std::string& text) {
    const bool ascii = std::all_of(text.begin(), text.end(), [](unsigned char c) { return c >= 0x20 && c < 0x7f; });
    if (ascii)
        return text;
    static const char* b64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    for (; i + 2 < text.size(); i += 3) {
        uint32_t n = uint8_t(text[i]) << 16 | uint8_t(text[i + 1]) << 8 | uint8_t(text[i + 2]);
        out += {b64[n >> 18], b64[(n >> 12) & 63], b64[(n >> 6) & 63], b64[n & 63]};
    }
    if (i + 1 == text.size()) {
        uint32_t n = uint8_t(text[i]) << 16;
        out += {b64[n >> 18], b64[(n >> 12) & 63], '=', '='};
    } else if (i + 2 == text.size()) {
        uint32_t n = uint8_t(text[i]) << 16 | uint8_t(text[i + 1]) << 8;
        out += {b64[n >> 18], b64[(n >> 12) & 63], b64[(n >> 6) & 63], '='};
    }
    return "=?UTF-8?B?" + out + "?=";
}

std::string DateHeader() {
    char buf[64];
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    std::strftime(buf, sizeof buf, "%a, %d %b %Y %H:%M:%S %z", &tm);
    return buf;
}

std::string HostName() {
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) != 0 || !host[0])
        return "localhost";
    return host;
}

struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    ~CurlGlobal() { curl_global_cleanup(); }
};
} // namespace

std::string DefaultFromAddress() {
    std::string user;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_name)
        user = pw->pw_name;
    if (user.empty())
        user = "vantrel";
    return user + "@" + HostName();
}

std::string MimeTypeFor(const std::string& path) {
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
    if (a.empty() || at == std::string::npos || at == 0 || at + 1 >= a.size() || a.find('@', at + 1) != std::string::npos)
        return false;
    return std::none_of(a.begin(), a.end(), [](unsigned char c) {
        return c <= 0x20 || c == 0x7f || c == '<' || c == '>' || c == ',' || c == ';' || c == '"';
    });
}

void MailSession::SignOn(const ServerSettings& settings) {
    static CurlGlobal global;
    m_settings = settings;
    if (m_settings.from.empty())
        m_settings.from = DefaultFromAddress();
    if (m_settings.server.empty())
        Fail("No mail server is set (setting \"SMTP Server\" in section \"Mail\").");
    m_signedOn = true;
}

void MailSession::SignOff() {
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
    m_resolved = false;
    if (!m_session || !m_session->SignedOn())
        Fail("The mail session is not signed on.");
    if (RecipAddress.empty())
        Fail("No recipient address was given.");
    // One plain address only: a typed text must never add recipients or headers.
    if (!IsPlainAddress(RecipAddress))
        Fail("The recipient address \"" + RecipAddress + "\" is not a valid mail address.");
    m_resolved = true;
}

void MailMessage::Send() {
    if (!m_resolved)
        ResolveName();
    const ServerSettings& s = m_session->Settings();
    if (!IsPlainAddress(s.from))
        Fail("The sender address \"" + s.from + "\" is not a valid mail address.");

    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl)
        Fail("The mail system could not be started.");
    char errbuf[CURL_ERROR_SIZE] = {};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, s.server.c_str());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errbuf);
    curl_easy_setopt(c, CURLOPT_NETRC, long(CURL_NETRC_OPTIONAL));
    curl_easy_setopt(c, CURLOPT_TIMEOUT, s.timeoutSeconds);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 20L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    const std::string tls = Lower(s.tls);
    curl_easy_setopt(c, CURLOPT_USE_SSL,
                     long(tls == "required" ? CURLUSESSL_ALL : tls == "starttls" ? CURLUSESSL_TRY : CURLUSESSL_NONE));
    const std::string from = "<" + s.from + ">";
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.c_str());
    std::unique_ptr<curl_slist, SlistDeleter> rcpt(curl_slist_append(nullptr, ("<" + RecipAddress + ">").c_str()));
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt.get());

    static std::mt19937_64 rng{std::random_device{}()};
    const std::string messageId =
        "<" + std::to_string(std::chrono::system_clock::now().time_since_epoch().count()) + "." +
        std::to_string(rng()) + "@" + HostName() + ">";
    std::string subject = MsgSubject;
    std::replace(subject.begin(), subject.end(), '\r', ' ');
    std::replace(subject.begin(), subject.end(), '\n', ' ');
    const std::vector<std::string> headerLines = {
        "Date: " + DateHeader(), "Message-ID: " + messageId, "From: " + from, "To: <" + RecipAddress + ">",
        "Subject: " + HeaderText(subject), "X-Mailer: Vantrel"};
    curl_slist* headers = nullptr;
    m_lastHeaders.clear();
    for (const std::string& h : headerLines) {
        headers = curl_slist_append(headers, h.c_str());
        m_lastHeaders += h + "\n";
    }
    std::unique_ptr<curl_slist, SlistDeleter> headerList(headers);
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);

    std::unique_ptr<curl_mime, MimeDeleter> mime(curl_mime_init(c));
    curl_mimepart* text = curl_mime_addpart(mime.get());
    curl_mime_data(text, MsgNoteText.c_str(), MsgNoteText.size());
    curl_mime_type(text, "text/plain; charset=UTF-8");
    curl_mime_encoder(text, "quoted-printable");
    if (!AttachmentPathName.empty()) {
        if (HasLineBreak(AttachmentPathName))
            Fail("The attachment name is not valid.");
        curl_mimepart* file = curl_mime_addpart(mime.get());
        if (curl_mime_filedata(file, AttachmentPathName.c_str()) != CURLE_OK)
            Fail("The attachment " + AttachmentPathName + " cannot be read.");
        curl_mime_type(file, MimeTypeFor(AttachmentPathName).c_str());
        curl_mime_encoder(file, "base64");
        const auto slash = AttachmentPathName.find_last_of('/');
        curl_mime_filename(file, AttachmentPathName.substr(slash == std::string::npos ? 0 : slash + 1).c_str());
    }
    curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());

    const CURLcode rc = curl_easy_perform(c);
    if (rc != CURLE_OK) {
        long response = 0;
        curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &response);
        std::string reason = errbuf[0] ? errbuf : curl_easy_strerror(rc);
        if (response > 0)
            reason += " (server reply " + std::to_string(response) + ")";
        Fail("The message could not be sent: " + reason);
    }
}

} // namespace mail
