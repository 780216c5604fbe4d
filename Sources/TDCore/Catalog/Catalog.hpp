#pragma once
// The catalog of one scan: every plug-in file placed in a product of a vendor, the vendors'
// products as brands sorted for display, and the vendor and product key of each file's path.

#include "TDCore/Catalog/PathKeys.hpp"
#include "TDCore/Catalog/Product.hpp"
#include "TDCore/Records/BundleRecord.hpp"
#include "TDCore/Records/CanonicalText.hpp"
#include "TDCore/Records/RecordList.hpp"
#include "TDPlatform/UnicodeText.hpp"

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace td {

/// The products of one vendor.
struct Brand {
    /// The vendor key.
    std::string id;
    std::string name;
    /// Sorted by `Catalog::productPrecedes`; never empty.
    std::vector<Product> products;

    std::size_t fileCount() const;
};

struct Catalog {
    /// Sorted by `brandPrecedes`.
    std::vector<Brand> brands;
    /// The final vendor key and the product key of every input file, by its path.
    PathKeys keysByPath;
    /// Keeps the input records alive: `keysByPath` refers to their paths.
    std::shared_ptr<const void> records{};
    /// The input records in input order, each with the position in `brands` of the vendor that
    /// `keysByPath` holds for its path: the vendors of files walked in that order, unhashed.
    std::vector<std::pair<const BundleRecord*, std::size_t>> brandOfInput{};

    /// Groups the records into products and brands. Names shown to the user sort in `order`.
    static Catalog build(std::vector<BundleRecord> records,
                         const text::LocalizedStandardOrder& order = text::LocalizedStandardOrder());
    /// The same over records kept elsewhere: the products refer to them and copy none.
    /// `pathHashes`, when given, holds `TextIndex::hashOf` of each record's path, in order.
    static Catalog build(const RecordList& records,
                         const text::LocalizedStandardOrder& order = text::LocalizedStandardOrder(),
                         std::span<const std::size_t> pathHashes = {});

    /// The record's vendor key; "unknown" when its path was not in the input.
    std::string vendorKey(const BundleRecord& record) const;
    /// The record's product key; computed from its file stem when its path was not in the input.
    std::string productKey(const BundleRecord& record) const;

    /// The display name of a product from its records sorted by path: an Audio Unit name, else
    /// the first VST3 file's name, else the first file's.
    static std::string productName(const RecordList& sortedRecords);
    /// The display name of a brand: the vendor table's, else its most frequent maker name, else
    /// "Unknown" for the unknown vendor, else the key itself.
    static std::string brandName(std::string_view key, const std::vector<Product>& products);

    /// Product order: by name in `order`, then by id in plain order.
    static bool productPrecedes(const Product& a, const Product& b,
                                const text::LocalizedStandardOrder& order);
    /// Brand order: more files first, then by name in `order`, then by id in plain order.
    static bool brandPrecedes(const Brand& a, const Brand& b, const text::LocalizedStandardOrder& order);
};

} // namespace td
