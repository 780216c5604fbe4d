/*
 * Joins the build's hosts to fixed paths; each address is a function-local static, so later calls
 * return a reference to the same object.
 */
#include "TDUpdates/VersionList/FeedEndpoint.hpp"

#include "TDConfiguration/BuildConfiguration.hpp"
#include "TDUpdates/HTTP/ConfiguredURL.hpp"

namespace td::FeedEndpoint {

const URL& feedURL() {
    static const URL url = configuredURL(build::webHost, "/software/tandrel/feed.json");
    return url;
}

const URL& submitURL() {
    static const URL url = configuredURL(build::backendHost, "/rest/v1/rpc/tandrel_submit_plugins");
    return url;
}

std::string_view anonKey() noexcept {
    return build::backendAnonKey;
}

} // namespace td::FeedEndpoint
