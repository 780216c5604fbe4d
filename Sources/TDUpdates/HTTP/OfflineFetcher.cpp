/*
 * The inherited fetchGuarded calls this first, so guarded requests fail before their policy is
 * asked.
 */
#include "TDUpdates/HTTP/OfflineFetcher.hpp"

namespace td {

HTTPResult OfflineFetcher::fetch(const HTTPRequest& request, std::stop_token) const {
    throw SourceError::unreachable(request.hostForErrors());
}

} // namespace td
