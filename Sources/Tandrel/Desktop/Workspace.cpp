/*
 * Admits addresses by an explicit list of schemes, so any other, such as file, is refused, as is a
 * web address without a host.
 */
#include "Tandrel/Desktop/Workspace.hpp"

namespace td {

bool isOpenable(const QUrl& url, LinkScope scope) {
    if (!url.isValid()) {
        return false;
    }
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        return !url.host().isEmpty();
    }
    if (scheme == QLatin1String("mailto")) {
        return scope == LinkScope::webOrMail && !url.path().isEmpty();
    }
    return false;
}

} // namespace td
