/*
 * Turns typed text into a URL, adding a missing scheme, and reports whether the desktop accepted
 * it.
 */
#include "platform/Shell.h"

#include <QDesktopServices>
#include <QUrl>

namespace shell {
bool OpenUrl(const QString& address) {
    QUrl url = QUrl::fromUserInput(address);
    if (!url.isValid())
        return false;
    return QDesktopServices::openUrl(url);
}
} // namespace shell
