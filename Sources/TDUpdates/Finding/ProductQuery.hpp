#pragma once
// One product a version-finding source is asked about, with its JSON form: the members named as
// the fields, "knownVersion" left out when absent, "formats" as the format texts.

#include "TDCore/Records/PluginFormat.hpp"

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

namespace td {

struct ProductQuery {
    std::string productID;
    std::string vendorKey;
    std::string vendorName;
    std::string name;
    std::optional<std::string> knownVersion;
    std::vector<PluginFormat> formats;

    friend bool operator==(const ProductQuery&, const ProductQuery&) = default;
};

} // namespace td

template <>
struct std::hash<td::ProductQuery> {
    std::size_t operator()(const td::ProductQuery& query) const noexcept;
};

/// Reading requires every member but "knownVersion" (which may be missing or null); members the
/// record does not define are ignored; a format text other than the five fails.
template <>
struct nlohmann::adl_serializer<td::ProductQuery> {
    static void to_json(nlohmann::json& json, const td::ProductQuery& query);
    static td::ProductQuery from_json(const nlohmann::json& json);
};
