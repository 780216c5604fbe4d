/*
 * Reads nlohmann-json values through `NlohmannValue` and turns date and address texts into typed
 * values. The `NlohmannValue` methods answer a mismatch with an empty optional, while the two
 * parsing functions throw `DecodingError`.
 */
#include "TDUpdates/VersionList/JSONReading.hpp"

#include "TDPlatform/UnicodeText.hpp"
#include "TDUpdates/VersionList/ISO8601.hpp"

#include <limits>

namespace td::strictjson {

std::optional<std::int64_t> NlohmannValue::integer() const noexcept {
    // Tested first because `is_number_integer` is true for unsigned numbers too, and reading
    // 9223372036854775808 as signed would change its value.
    if (json_->is_number_unsigned()) {
        const auto number = json_->get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return std::nullopt;
        }
        return static_cast<std::int64_t>(number);
    }
    if (json_->is_number_integer()) {
        return json_->get<std::int64_t>();
    }
    return std::nullopt;
}

// The result points into the same JSON value, which must outlive it.
std::optional<NlohmannValue> NlohmannValue::member(std::string_view name) const {
    if (!isObject()) {
        return std::nullopt;
    }
    const auto found = json_->find(name);
    if (found == json_->end()) {
        return std::nullopt;
    }
    return NlohmannValue(*found);
}

Date parsedDate(std::string_view text) {
    const auto date = iso8601::parse(text);
    if (!date) {
        throw DecodingError("expected an ISO 8601 date");
    }
    return *date;
}

URL parsedURL(std::string_view text) {
    auto url = URL::parse(text);
    // Every list read must be written again: an address whose text is no UTF-8 is not taken.
    if (!url || !text::isValidUTF8(url->text())) {
        throw DecodingError("expected an absolute address");
    }
    return std::move(*url);
}

} // namespace td::strictjson
