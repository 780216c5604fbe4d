/*
 * Joins the configured web host with a fixed path per page; each static is initialised once even
 * when threads race.
 */
#include "TDUpdates/HTTP/HelpLinks.hpp"

#include "TDConfiguration/BuildConfiguration.hpp"
#include "TDUpdates/HTTP/ConfiguredURL.hpp"

namespace td::HelpLinks {

const URL& manualURL() {
    static const URL url = configuredURL(build::webHost, "/software/tandrel/manual");
    return url;
}

const URL& supportURL() {
    static const URL url = configuredURL(build::webHost, "/software/support");
    return url;
}

} // namespace td::HelpLinks
