#pragma once
// One HTTP request as callers describe it to a fetcher.

#include "TDUpdates/HTTP/HTTPHeaderFields.hpp"
#include "TDUpdates/HTTP/URL.hpp"

#include <chrono>
#include <optional>
#include <string>

namespace td {

/// Seconds, with fractions.
using Seconds = std::chrono::duration<double>;

struct HTTPRequest {
    /// None stands for an address that could not be formed; fetching it fails.
    std::optional<URL> url;
    std::string method = "GET";
    HTTPHeaderFields headers;
    std::string body;
    /// Replaces the fetcher's own time-out for this request.
    std::optional<Seconds> timeout;

    HTTPRequest() = default;
    explicit HTTPRequest(std::optional<URL> address, std::string requestMethod = "GET")
        : url(std::move(address)), method(std::move(requestMethod)) {}

    /// The host fetchers name in their errors: the address's host as written, or "?" when there is
    /// no address or it has no host.
    std::string hostForErrors() const { return url && !url->host().empty() ? url->host() : "?"; }
};

} // namespace td
