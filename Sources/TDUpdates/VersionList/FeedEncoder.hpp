#pragma once
// The one JSON text form of the version list and its envelope: compact (no spaces or line breaks),
// object members sorted by the code points of their names, "/" written as "\/", every other
// character as UTF-8 itself except the escapes JSON requires ("\"", "\\", "\b", "\f", "\n", "\r",
// "\t" and "\u00XX" in lower-case hex for the other control characters below U+0020).

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace td::FeedEncoder {

/// Throws nlohmann::json::type_error for text that is not valid UTF-8.
std::string encoded(const nlohmann::json& json);

} // namespace td::FeedEncoder
