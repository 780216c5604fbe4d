#include "TDUpdates/HTTP/HTTPFetching.hpp"

namespace td {

HTTPResult HTTPFetching::fetchGuarded(const HTTPRequest& request, const RedirectPolicy& policy,
                                      std::int64_t maxBytes, std::stop_token stop) const {
    HTTPResult result = fetch(request, std::move(stop));
    // An answer from the request's own address came without a redirect (or back to where it
    // started); only where a redirect led is judged, as the network fetcher judges each target.
    if (policy && !(request.url && result.response.url == *request.url) && !policy(result.response.url)) {
        throw SourceError::unreachable(request.hostForErrors());
    }
    if (static_cast<std::int64_t>(result.body.size()) > maxBytes) {
        throw SourceError::unreachable(request.hostForErrors());
    }
    return result;
}

} // namespace td
