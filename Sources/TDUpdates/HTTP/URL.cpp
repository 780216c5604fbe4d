/*
 * Turns text into a URL by trying the direct reader first and libcurl's parser second, and
 * compares addresses by origin from the parts those readers stored.
 */
#include "TDUpdates/HTTP/URL.hpp"

#include "TDPlatform/PercentEscapes.hpp"
#include "TDUpdates/HTTP/URLParsers.hpp"

#include <algorithm>

namespace td {

std::optional<URL> URL::parse(std::string_view text) {
    if (auto plain = urlparsing::plainWebAddress(text)) {
        return plain;
    }
    return urlparsing::throughCurl(text);
}

std::string URL::percentEncoded(std::string_view component) {
    return text::percentEscaped(component, [](char c) {
        return urlparsing::isASCIIAlphanumeric(c) || c == '-' || c == '.' || c == '_' || c == '~';
    });
}

std::optional<int> URL::effectivePort() const noexcept {
    if (port_) {
        return port_;
    }
    if (scheme_ == "http") {
        return 80;
    }
    if (scheme_ == "https") {
        return 443;
    }
    return std::nullopt;
}

bool URL::sameOrigin(const URL& other) const {
    const auto lower = [](std::string text) {
        std::transform(text.begin(), text.end(), text.begin(), urlparsing::asciiLowercased);
        return text;
    };
    return scheme_ == other.scheme_ && lower(host_) == lower(other.host_) &&
           effectivePort() == other.effectivePort();
}

} // namespace td
