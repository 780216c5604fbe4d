/*
 * Registers the catcher by slot name as the desktop-service handler of each of its schemes, and
 * takes those registrations back on destruction.
 */
#include "TandrelTests/Support/UrlCatcher.hpp"

#include <QDesktopServices>

namespace td::testing {

UrlCatcher::UrlCatcher(QStringList schemes) : schemes_(std::move(schemes)) {
    for (const QString& scheme : schemes_) {
        QDesktopServices::setUrlHandler(scheme, this, "catchUrl");
    }
}

UrlCatcher::~UrlCatcher() {
    for (const QString& scheme : schemes_) {
        QDesktopServices::unsetUrlHandler(scheme);
    }
}

} // namespace td::testing
