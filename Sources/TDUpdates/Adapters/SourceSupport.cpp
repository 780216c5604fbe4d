#include "TDUpdates/Adapters/SourceSupport.hpp"

#include <stdexcept>

namespace td::sources {
namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

std::string percentDecoded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t index = 0; index < text.size(); ++index) {
        if (text[index] == '%' && index + 2 < text.size() && hexValue(text[index + 1]) >= 0 &&
            hexValue(text[index + 2]) >= 0) {
            out.push_back(static_cast<char>(hexValue(text[index + 1]) * 16 + hexValue(text[index + 2])));
            index += 2;
        } else {
            out.push_back(text[index]);
        }
    }
    return out;
}

} // namespace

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
    return percentDecoded(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

FoundInstaller installerAt(const URL& url) {
    return FoundInstaller{url, lastPathComponent(url), std::nullopt};
}

} // namespace td::sources
