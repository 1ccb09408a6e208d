/*
 * Finds a login in a netrc file in two steps: Tokens splits the whole text into words, and Find
 * walks through them entry by entry. Line ends carry no meaning except after "macdef", so an entry
 * may be spread over several lines. DefaultPath only names the file; the caller passes the path to
 * Find.
 */
#include "platform/Netrc.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <pwd.h>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace netrc {

namespace {
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// Whitespace-separated tokens; a token may be "quoted" with backslash escapes.
// A "macdef" body runs to the next empty line and is skipped.
std::vector<std::string> Tokens(const std::string& text) {
    std::vector<std::string> out;
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        while (i < n && std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        if (i >= n)
            break;
        std::string token;
        // Quotes count only at the start of a token; inside a bare word they are ordinary
        // characters. A backslash keeps the character after it, so a quoted password may contain
        // spaces and quotes.
        if (text[i] == '"') {
            for (++i; i < n && text[i] != '"'; ++i) {
                if (text[i] == '\\' && i + 1 < n)
                    ++i;
                token += text[i];
            }
            ++i;
        } else {
            while (i < n && !std::isspace(static_cast<unsigned char>(text[i])))
                token += text[i++];
        }
        out.push_back(token);
        if (token == "macdef") {
            // The search starts right behind the keyword, so the macro's name is skipped along
            // with its body. Without an empty line the rest of the file is dropped.
            const size_t end = text.find("\n\n", i);
            i = end == std::string::npos ? n : end + 2;
        }
    }
    return out;
}
} // namespace

std::string DefaultPath() {
    // An empty NETRC or HOME counts as not set.
    if (const char* env = std::getenv("NETRC"); env && *env)
        return env;
    std::string home;
    if (const char* h = std::getenv("HOME"); h && *h)
        home = h;
    else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir)
        home = pw->pw_dir;
    return home + "/.netrc";
}

std::optional<Login> Find(const std::string& path, const std::string& host) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    const std::vector<std::string> tokens = Tokens(text.str());
    const std::string wanted = Lower(host);

    std::optional<Login> fallback;
    for (size_t i = 0; i < tokens.size();) {
        const bool isDefault = tokens[i] == "default";
        if (!isDefault && tokens[i] != "machine") {
            ++i;
            continue;
        }
        bool matches = isDefault;
        if (!isDefault) {
            // A "machine" at the very end, with no name after it, matches nothing.
            matches = i + 1 < tokens.size() && Lower(tokens[i + 1]) == wanted;
            i += 2;
        } else {
            ++i;
        }
        Login entry;
        bool any = false;
        // Entries for other hosts are read through as well, which leaves i at the next "machine"
        // or "default".
        while (i < tokens.size() && tokens[i] != "machine" && tokens[i] != "default") {
            const std::string& key = tokens[i];
            const std::string value = i + 1 < tokens.size() ? tokens[i + 1] : std::string();
            if (key == "login" || key == "password") {
                (key == "login" ? entry.login : entry.password) = value;
                any = true;
                // Stepping over the value together with its key keeps a password that happens to
                // read "machine" from starting a new entry.
                i += 2;
            } else if (key == "account") {
                i += 2;
            } else {
                ++i;
            }
        }
        // An entry with neither login nor password is passed over, so a later one for the same
        // host can still be used.
        if (!matches || !any)
            continue;
        if (!isDefault)
            return entry;
        // Held back until all tokens are seen, because a "machine" entry further down still wins.
        // Of several defaults the first is kept.
        if (!fallback)
            fallback = entry;
    }
    return fallback;
}

} // namespace netrc
