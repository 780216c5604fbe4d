#pragma once
// The fetcher of the sandbox: every request fails as unreachable, without touching the network.

#include "TDUpdates/HTTP/HTTPFetching.hpp"

namespace td {

class OfflineFetcher final : public HTTPFetching {
protected:
    HTTPResult fetch(const HTTPRequest& request, std::stop_token stop) const override;
};

} // namespace td
