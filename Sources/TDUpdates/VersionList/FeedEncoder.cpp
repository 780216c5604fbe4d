#include "TDUpdates/VersionList/FeedEncoder.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace td::FeedEncoder {

std::string encoded(const nlohmann::json& json) {
    // Objects keep their members in a std::map, which orders names by their UTF-8 bytes, that is by
    // code point.
    const std::string compact = json.dump(-1, ' ', false, nlohmann::json::error_handler_t::strict);
    // Outside strings the text has no "/", so every one of them is inside a string.
    const auto slashes = static_cast<std::size_t>(std::count(compact.begin(), compact.end(), '/'));
    if (slashes == 0) {
        return compact;
    }
    std::string out;
    out.reserve(compact.size() + slashes);
    for (const char c : compact) {
        if (c == '/') {
            out += '\\';
        }
        out += c;
    }
    return out;
}

} // namespace td::FeedEncoder
