/*
 * Converts a submission item to and from JSON through the two functions nlohmann::json finds by
 * argument-dependent lookup. Writing uses ordered_json, since plain json would sort the keys.
 */
#include "TDApp/Updates/SubmissionItem.hpp"

#include <nlohmann/json.hpp>

namespace td {
namespace {

nlohmann::ordered_json orNull(const std::optional<std::string>& text) {
    return text ? nlohmann::ordered_json(*text) : nlohmann::ordered_json(nullptr);
}

// A missing key and null both give none; a value that is not text makes get throw.
std::optional<std::string> optionalText(const nlohmann::json& json, const char* key) {
    const auto found = json.find(key);
    if (found == json.end() || found->is_null()) {
        return std::nullopt;
    }
    return found->get<std::string>();
}

} // namespace

void to_json(nlohmann::ordered_json& json, const SubmissionItem& item) {
    // A braced list of pairs that each start with a string becomes a JSON object.
    json = nlohmann::ordered_json{
        {"vendor_key", item.vendorKey},       {"vendor_name", item.vendorName},
        {"product_key", item.productKey},     {"product_name", item.productName},
        {"bundle_id", orNull(item.bundleID)}, {"formats", item.formats},
        {"version", orNull(item.version)},
    };
}

void from_json(const nlohmann::json& json, SubmissionItem& item) {
    // Fields are assigned one by one, so a throw further down leaves the earlier ones already
    // changed.
    item.vendorKey = json.at("vendor_key").get<std::string>();
    item.vendorName = json.at("vendor_name").get<std::string>();
    item.productKey = json.at("product_key").get<std::string>();
    item.productName = json.at("product_name").get<std::string>();
    item.bundleID = optionalText(json, "bundle_id");
    item.formats = json.at("formats").get<std::vector<std::string>>();
    item.version = optionalText(json, "version");
}

} // namespace td
