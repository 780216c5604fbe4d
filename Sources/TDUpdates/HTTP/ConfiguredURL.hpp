#pragma once
// An HTTPS address on one of the configured hosts, for the fixed addresses of the build.

#include "TDUpdates/HTTP/URL.hpp"

#include <string_view>

namespace td {

/// "https://" + host + path. Throws std::logic_error when that is no address, which the build's
/// check of its host names rules out.
URL configuredURL(std::string_view host, std::string_view path);

} // namespace td
