#pragma once
// The one interface behind every network read. Neither form judges the HTTP status: any status
// is a normal result and the caller decides. Every failure is thrown as `SourceError::unreachable`
// with the request's host as the caller wrote it. Implementations may be used from any thread.

#include "TDUpdates/Finding/SourceError.hpp"
#include "TDUpdates/HTTP/HTTPRequest.hpp"
#include "TDUpdates/HTTP/HTTPResponse.hpp"

#include <cstdint>
#include <functional>
#include <stop_token>

namespace td {

/// Asked whether a redirect may lead to an address (or, for the plain form, whether a final address
/// other than the request's own may be kept); may be called from any thread. A policy that refuses
/// every address follows no redirect at all.
using RedirectPolicy = std::function<bool(const URL&)>;

class HTTPFetching {
public:
    virtual ~HTTPFetching() = default;

    /// The body and the response head, redirects followed. A stop request ends the call with
    /// `unreachable`.
    HTTPResult data(const HTTPRequest& request, std::stop_token stop = {}) const {
        return fetch(request, std::move(stop));
    }

    /// The same, with every redirect target judged by `policy` (a refused one is `unreachable`) and
    /// a body of at most `maxBytes` bytes (a larger one is `unreachable`).
    HTTPResult data(const HTTPRequest& request, const RedirectPolicy& policy, std::int64_t maxBytes,
                    std::stop_token stop = {}) const {
        return fetchGuarded(request, policy, maxBytes, std::move(stop));
    }

protected:
    virtual HTTPResult fetch(const HTTPRequest& request, std::stop_token stop) const = 0;
    /// By default the plain fetch, then its final address, when it is not the request's own, judged
    /// by the policy and its body's size checked: redirects in between are not seen.
    virtual HTTPResult fetchGuarded(const HTTPRequest& request, const RedirectPolicy& policy,
                                    std::int64_t maxBytes, std::stop_token stop) const;
};

} // namespace td
