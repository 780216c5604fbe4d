/*
 * Turns text into addresses and addresses into installer records for the vendor sources.
 */
#include "TDUpdates/Adapters/SourceSupport.hpp"

#include "TDPlatform/PercentEscapes.hpp"

#include <stdexcept>

namespace td::sources {

URL fixedURL(std::string_view text) {
    auto url = URL::parse(text);
    if (!url) {
        throw std::logic_error("a fixed address does not parse: " + std::string(text));
    }
    return std::move(*url);
}

std::string lastPathComponent(const URL& url) {
    std::string_view path = url.path();
    while (path.ends_with('/')) {
        path.remove_suffix(1);
    }
    const auto slash = path.rfind('/');
    // Decoding comes after the cut, so an escaped slash stays inside the name: "/dl/a%2Fb" gives
    // "a/b", not "b".
    return text::percentDecoded(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

FoundInstaller installerAt(const URL& url) {
    return FoundInstaller{url, lastPathComponent(url), std::nullopt};
}

} // namespace td::sources
