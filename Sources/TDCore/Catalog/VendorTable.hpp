#pragma once
// Fixed tables about particular vendors: identifier segments that say nothing about the maker,
// vendor keys used in place of others, distributors, brand display names and the vendors whose
// formats carry different version numbers. Built on first use; read-only afterwards.

#include "TDCore/Records/PluginFormat.hpp"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace td::VendorTable {

/// Exact text hashing that also looks up by a text view, without a copy.
struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept {
        return std::hash<std::string_view>{}(text);
    }
};

template <class Value>
using Table = std::unordered_map<std::string, Value, Hash, std::equal_to<>>;
using KeySet = std::unordered_set<std::string, Hash, std::equal_to<>>;

/// Identifier segments that name a format, a template or framework, or the platform maker.
const KeySet& genericSegments();
/// Derived vendor key → the vendor key used in its place (exact lookup, no chains).
const Table<std::string>& aliases();
/// Maker name before the colon of Audio Unit names → the vendor key of a distributor.
const Table<std::string>& distributors();
/// Vendor key → the format whose files carry the version that counts for a product.
const Table<PluginFormat>& versionFormat();
/// Vendor keys whose formats of one product are numbered differently.
const KeySet& formatsNumberedDifferently();
/// Vendor key → the brand name shown for it.
const Table<std::string>& displayNames();

/// The row of a table for `key`, if any.
template <class Table>
auto row(const Table& table, std::string_view key) -> std::optional<typename Table::mapped_type> {
    const auto found = table.find(key);
    if (found == table.end()) {
        return std::nullopt;
    }
    return found->second;
}

} // namespace td::VendorTable
