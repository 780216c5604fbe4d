#pragma once
// One installed plug-in product that the version list does not know, as it is sent to the maker's
// backend.

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

namespace td {

struct SubmissionItem {
    /// The brand's key.
    std::string vendorKey;
    std::string vendorName;
    /// The product ID without its brand key and "|".
    std::string productKey;
    std::string productName;
    /// The lowest bundle identifier of the product's active files.
    std::optional<std::string> bundleID;
    /// The text values of the active files' formats, in declared order.
    std::vector<std::string> formats;
    /// The shown form of the installed version.
    std::optional<std::string> version;

    friend bool operator==(const SubmissionItem&, const SubmissionItem&) = default;
};

/// {"vendor_key", "vendor_name", "product_key", "product_name", "bundle_id", "formats", "version"}:
/// all seven always written in this order, an absent identifier or version as null.
void to_json(nlohmann::ordered_json& json, const SubmissionItem& item);
/// Needs the four texts and the formats; "bundle_id" and "version" may be missing or null. Throws
/// nlohmann::json's errors.
void from_json(const nlohmann::json& json, SubmissionItem& item);

} // namespace td
