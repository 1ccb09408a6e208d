#pragma once
#include <QString>

// Opens a web address with the desktop's default handler. The address is
// handed over as a URL, never through a command shell.
namespace shell {
bool OpenUrl(const QString& address);
}
