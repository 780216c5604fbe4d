#pragma once
// The catalog of one scan: every plug-in file placed in a product of a vendor, the vendors'
// products as brands sorted for display, and the vendor and product key of each file's path.

#include "TDCore/Catalog/KeyNames.hpp"
#include "TDCore/Catalog/MakerNames.hpp"
#include "TDCore/Catalog/PathKeys.hpp"
#include "TDCore/Catalog/Product.hpp"
#include "TDCore/Records/BundleRecord.hpp"
#include "TDCore/Records/CanonicalText.hpp"
#include "TDCore/Records/RecordList.hpp"
#include "TDPlatform/UnicodeText.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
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
    static Catalog build(const RecordList& records,
                         const text::LocalizedStandardOrder& order = text::LocalizedStandardOrder());

    /// The record's vendor key; "unknown" when its path was not in the input.
    std::string vendorKey(const BundleRecord& record) const;
    /// The record's product key; computed from its file stem when its path was not in the input.
    std::string productKey(const BundleRecord& record) const;

    /// The display name of a product from its records sorted by path: an Audio Unit name, else
    /// the first VST3 file's name, else the first file's.
    static std::string productName(const RecordList& sortedRecords);
    /// How a file counts for its product's name: the product is named after its first file of
    /// the highest rank (an Audio Unit with names 2, a VST3 file 1, any other file 0).
    static int nameRank(const BundleRecord& record) noexcept;
    /// The display name of a brand: the vendor table's, else its most frequent maker name, else
    /// "Unknown" for the unknown vendor, else the key itself.
    static std::string brandName(std::string_view key, const std::vector<Product>& products);

    /// Product order: by name in `order`, then by id in plain order.
    static bool productPrecedes(const Product& a, const Product& b,
                                const text::LocalizedStandardOrder& order);
    /// Brand order: more files first, then by name in `order`, then by id in plain order.
    static bool brandPrecedes(const Brand& a, const Brand& b, const text::LocalizedStandardOrder& order);
};

/// Builds a catalog one input record at a time, in input order, so that a caller who walks the
/// records anyway has each read while it is at hand; the grouping then runs over what was noted.
class CatalogBuilder {
public:
    /// The vendor key and the product key of each record added, by position, as numbers of `names`.
    struct Keys {
        KeyNames names;
        std::vector<std::uint32_t> vendors;
        std::vector<std::uint32_t> products;
        std::uint32_t unknown = 0;
    };

    /// What making the products reads of each record added, by position, copied while the record
    /// is at hand: the products are made in product order, long after the walk, and reading these
    /// compact copies spares fetching each record from memory again.
    class Files {
    public:
        explicit Files(std::size_t records);

        void add(const BundleRecord& record);
        std::string_view path(std::size_t record) const noexcept { return text(2 * record); }
        /// The record's `ProductNamer::displayName`.
        std::string displayName(std::size_t record) const;
        /// The record's `Catalog::nameRank`.
        int nameRank(std::size_t record) const noexcept { return nameRanks_[record]; }

    private:
        std::string_view text(std::size_t number) const noexcept {
            return std::string_view(texts_).substr(starts_[number], starts_[number + 1] - starts_[number]);
        }

        /// Each record's path and then its name text, one after another: record i's path runs from
        /// `starts_[2i]` to `starts_[2i + 1]`, its name text from there to `starts_[2i + 2]`.
        std::string texts_;
        std::vector<std::uint32_t> starts_{0};
        std::vector<std::uint8_t> nameRanks_;
        /// Whether the name text is the record's Audio Unit product name, shown as it is, rather
        /// than its file stem, which is cleaned first.
        std::vector<bool> namedAsIs_;
    };

    /// Room for `records` records, whose paths `paths` numbers: the caller numbers each record's
    /// path there before adding the record, and may number other paths too.
    CatalogBuilder(std::size_t records, std::shared_ptr<const TextIndex> paths);

    /// Notes the next input record, which must outlive the catalog, with the number of its path
    /// and its product key (`ProductNamer::productKey`).
    void add(const BundleRecord& record, std::uint32_t pathNumber, std::string_view productKey);
    /// The catalog of the records added; `records` holds them in the order they were added.
    Catalog finish(const RecordList& records, const text::LocalizedStandardOrder& order) &&;

private:
    Keys keys_;
    Files files_;
    MakerNames makers_;
    std::shared_ptr<const TextIndex> paths_;
    /// The number of each record's path in `paths_`.
    std::vector<std::uint32_t> pathNumbers_;
};

} // namespace td
