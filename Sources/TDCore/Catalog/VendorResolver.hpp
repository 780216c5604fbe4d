#pragma once
// The vendor key of a plug-in file: the short lower-case text that names its maker, derived from
// the bundle identifier (reverse-DNS) and the maker part of its Audio Unit names.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace td::VendorResolver {

/// The key of files whose maker cannot be told.
inline constexpr std::string_view unknown = "unknown";

/// The vendor key of one bundle; `unknown` when nothing tells the maker.
std::string key(const std::optional<std::string>& bundleID, const std::vector<std::string>& auNames);
/// The maker segment of a reverse-DNS identifier as a slug ("com.acme.synth" → "acme").
std::optional<std::string> organization(std::string_view bundleID);
/// A maker name reduced to key form: no company suffix, lower case, only letters, numbers and "-".
std::string slug(std::string_view name);
/// The maker part of an Audio Unit name: the trimmed text before its first ":", when not empty.
std::optional<std::string> vendorName(std::string_view auName);
/// The same as a slice of `auName`.
std::optional<std::string_view> vendorNameIn(std::string_view auName);

} // namespace td::VendorResolver
