/*
 * Hashes a product query over the same six fields its equality compares, and converts it to and
 * from JSON. to_json leaves out an absent known version and from_json accepts the gap, so absence
 * survives the round trip.
 */
#include "TDUpdates/Finding/ProductQuery.hpp"

#include "TDCore/Records/RawValueJSON.hpp"

#include <functional>
#include <nlohmann/json.hpp>

std::size_t std::hash<td::ProductQuery>::operator()(const td::ProductQuery& query) const noexcept {
    std::size_t seed = 0;
    const auto mix = [&seed](std::size_t value) {
        // The shifted old seed takes part in each step, so the order of the calls counts: two
        // swapped texts normally give another hash.
        seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    };
    const std::hash<std::string> text;
    mix(text(query.productID));
    mix(text(query.vendorKey));
    mix(text(query.vendorName));
    mix(text(query.name));
    // An absent version mixes in a fixed number, so this step takes place either way.
    mix(query.knownVersion ? text(*query.knownVersion) : 0x51ed27);
    for (const auto format : query.formats) {
        // Adding 1 keeps an enumerator of value 0 from being mixed in as plain 0.
        mix(static_cast<std::size_t>(format) + 1);
    }
    return seed;
}

void nlohmann::adl_serializer<td::ProductQuery>::to_json(nlohmann::json& json,
                                                         const td::ProductQuery& query) {
    json = nlohmann::json::object();
    json["productID"] = query.productID;
    json["vendorKey"] = query.vendorKey;
    json["vendorName"] = query.vendorName;
    json["name"] = query.name;
    if (query.knownVersion) {
        json["knownVersion"] = *query.knownVersion;
    }
    json["formats"] = query.formats;
}

td::ProductQuery nlohmann::adl_serializer<td::ProductQuery>::from_json(const nlohmann::json& json) {
    td::ProductQuery query;
    query.productID = json.at("productID").get<std::string>();
    query.vendorKey = json.at("vendorKey").get<std::string>();
    query.vendorName = json.at("vendorName").get<std::string>();
    query.name = json.at("name").get<std::string>();
    // Null is tested before the conversion because get<std::string>() throws on it.
    if (const auto known = json.find("knownVersion"); known != json.end() && !known->is_null()) {
        query.knownVersion = known->get<std::string>();
    }
    query.formats = json.at("formats").get<std::vector<td::PluginFormat>>();
    return query;
}
