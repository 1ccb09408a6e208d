#pragma once
#include <optional>
#include <string>

// The login for a mail or web host from a ~/.netrc file, as curl reads it:
// the first "machine" entry naming the host (letter case ignored), else the
// "default" entry. The password is never logged or shown by us.
namespace netrc {

struct Login {
    std::string login;
    std::string password;
};

// $NETRC when set, else ~/.netrc.
std::string DefaultPath();
// Nothing when the file is missing or unreadable or names no login for the host.
std::optional<Login> Find(const std::string& path, const std::string& host);

} // namespace netrc
