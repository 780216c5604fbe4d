#pragma once
// The head of an HTTP answer as a fetcher returns it, and a fetched answer with its body.

#include "TDUpdates/HTTP/HTTPHeaderFields.hpp"
#include "TDUpdates/HTTP/URL.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace td {

struct HTTPResponse {
    HTTPResponse(int statusCode, URL address, HTTPHeaderFields fields = {}, std::int64_t declaredLength = -1)
        : status(statusCode), url(std::move(address)), headers(std::move(fields)),
          expectedContentLength(declaredLength) {}

    int status;
    /// The address that gave this answer, after any redirects.
    URL url;
    HTTPHeaderFields headers;
    /// The length the answer declares for its body; -1 when it declares none.
    std::int64_t expectedContentLength = -1;

    /// A header field's value, the name matched without regard to letter case.
    std::optional<std::string> value(std::string_view field) const { return headers.value(field); }
};

struct HTTPResult {
    std::string body;
    HTTPResponse response;
};

} // namespace td
