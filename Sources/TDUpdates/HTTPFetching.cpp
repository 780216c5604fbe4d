/*
 * Supplies the default guarded fetch, which runs the plain fetch to its end and then judges the
 * result.
 */
#include "TDUpdates/HTTPFetching.hpp"

namespace td {

HTTPResult HTTPFetching::fetchGuarded(const HTTPRequest& request, const RedirectPolicy& policy,
                                      std::int64_t maxBytes, std::stop_token stop) const {
    HTTPResult result = fetch(request, std::move(stop));
    // Calling an empty std::function would throw, so without a policy the address goes unjudged.
    if (policy && !policy(result.response.url)) {
        throw SourceError::unreachable(request.hostForErrors());
    }
    if (static_cast<std::int64_t>(result.body.size()) > maxBytes) {
        throw SourceError::unreachable(request.hostForErrors());
    }
    return result;
}

} // namespace td
