#pragma once
// The product rows of the updates page grouped by brand: groups and rows in the file manager's
// order, groups by the brand's name.

#include "TDApp/Updates/UpdateRows.hpp"
#include "TDPlatform/UnicodeText.hpp"

#include <functional>
#include <string>
#include <vector>

namespace td::BrandGroups {

struct Group {
    /// The vendor key.
    std::string vendor;
    std::vector<ProductUpdate> rows;

    friend bool operator==(const Group&, const Group&) = default;
};

/// The rows grouped by vendor key, each group sorted by product name, the groups by
/// `brandName(vendorKey)`.
std::vector<Group> make(const std::vector<ProductUpdate>& rows,
                        const std::function<std::string(const std::string&)>& brandName,
                        const text::LocalizedStandardOrder& order = text::LocalizedStandardOrder());

} // namespace td::BrandGroups
