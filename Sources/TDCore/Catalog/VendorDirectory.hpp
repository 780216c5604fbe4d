#pragma once
// The manager applications and web sites of known vendors, by vendor key.

#include "TDPlatform/FileURL.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace td {

/// A vendor's installation manager: its name as shown and the bundle identifier it is found by.
struct VendorManager {
    std::string name;
    std::string bundleID;

    friend bool operator==(const VendorManager&, const VendorManager&) = default;
};

namespace VendorDirectory {

/// The manager of the vendor with this exact key, if it ships one.
std::optional<VendorManager> manager(std::string_view vendorKey);
/// The web address of the vendor with this exact key ("https://host"), if the directory knows it.
std::optional<std::string> website(std::string_view vendorKey);

} // namespace VendorDirectory
} // namespace td
