/*
 * Joins host and path into one HTTPS address and parses it; the exception carries the text that
 * failed to parse.
 */
#include "TDUpdates/HTTP/ConfiguredURL.hpp"

#include <stdexcept>
#include <string>

namespace td {

URL configuredURL(std::string_view host, std::string_view path) {
    const std::string text = "https://" + std::string(host) + std::string(path);
    auto url = URL::parse(text);
    if (!url) {
        throw std::logic_error("not an address: " + text);
    }
    return std::move(*url);
}

} // namespace td
