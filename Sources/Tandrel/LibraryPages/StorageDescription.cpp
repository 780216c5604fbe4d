/*
 * Works out the storage page's texts, bar shares, rows and button moves. describeStoragePage
 * builds one StorageReport and hands it to a helper for each section, so the summary, charts and
 * table rest on the same measurements. The format and type charts ignore the search, while the
 * brand chart and product table are filtered by it and, when there is no search, cut to
 * storageRowCap rows unless their flag is set. The moves at the end are built separately, from the
 * inventory given at that time rather than from a page described earlier.
 */
#include "Tandrel/LibraryPages/StorageDescription.hpp"

#include "TDApp/Operations/FileSelection.hpp"
#include "TDApp/Updates/UpdateText.hpp"
#include "TDCore/Records/RawValue.hpp"
#include "Tandrel/Texts/Texts.hpp"

#include <algorithm>

namespace td {
namespace {

std::string typeName(PluginKind kind) {
    switch (kind) {
    case PluginKind::instrument:
        return texts::text("Instruments");
    case PluginKind::effect:
        return texts::text("Effects");
    case PluginKind::midi:
        return texts::text("MIDI");
    case PluginKind::notKnown:
        break;
    }
    // Also reached by a value outside the enumeration. The switch has no default label, so a
    // compiler can warn when a new kind has no case.
    return texts::text("Not known");
}

std::string fileCount(std::size_t files) {
    return texts::text("^[%lld file](inflect: true)", {files});
}

std::string noMatches(const char* key, const SearchQuery& query) {
    return texts::text(key, {query.text()});
}

std::vector<StorageFormatRow> formatRows(const StorageReport& report) {
    std::int64_t largest = 1;
    if (!report.byFormat.empty()) {
        // The slices are searched for the largest because their order is kept for the rows and
        // need not follow size. Formats of 300, 1200 and 600 bytes get shares of 0.25, 1 and 0.5.
        largest = std::max_element(report.byFormat.begin(), report.byFormat.end(),
                                   [](const auto& a, const auto& b) { return a.bytes < b.bytes; })
                      ->bytes;
    }
    std::vector<StorageFormatRow> rows;
    for (const auto& slice : report.byFormat) {
        const std::string name(rawValue(slice.key));
        rows.push_back({slice.key,
                        {name, storageShare(slice.bytes, largest), fileCount(slice.files),
                         UpdateText::size(slice.bytes), ThemeColor::tdInk},
                        texts::text("Move all %@ to Unused…", {name})});
    }
    return rows;
}

// "Not known" takes no part in the scale and keeps an empty bar.
std::vector<StorageTypeRow> typeRows(const StorageReport& report) {
    std::int64_t largest = 1;
    bool anyKnown = false;
    for (const auto& slice : report.byType) {
        if (slice.key != PluginKind::notKnown) {
            // The first known type replaces the starting 1 even when it has 0 bytes; later ones
            // can only raise the scale. With 400 bytes of instruments, 800 of effects and 5000 not
            // known, the scale is 800 and the bars are 0.5, 1 and empty.
            largest = anyKnown ? std::max(largest, slice.bytes) : slice.bytes;
            anyKnown = true;
        }
    }
    std::vector<StorageTypeRow> rows;
    for (const auto& slice : report.byType) {
        const bool known = slice.key != PluginKind::notKnown;
        rows.push_back(
            {slice.key,
             {typeName(slice.key), known ? storageShare(slice.bytes, largest) : 0.0, fileCount(slice.files),
              UpdateText::size(slice.bytes), known ? ThemeColor::tdInk : ThemeColor::tdMute}});
    }
    return rows;
}

// Keeps the order of byBrand and takes its first entry as the scale, so it counts on the report
// listing the largest brand first.
void describeBrands(const StorageReport& report, const Inventory& inventory, const SearchQuery& query,
                    const StorageViewState& view, StorageDescription& page) {
    TextMap<const std::string*> names;
    for (const Brand& brand : inventory.catalog().brands) {
        names.emplace(brand.id, &brand.name);
    }
    // The scale is the largest brand of the whole library, so bars keep their lengths while a
    // search filters the list.
    const std::int64_t largest = report.byBrand.empty() ? 1 : report.byBrand.front().bytes;
    // A search lifts the cap, so every match is listed even while the chart is folded.
    const bool capped = !view.showAllBrands && query.isEmpty();
    for (const auto& slice : report.byBrand) {
        // A brand that the catalog doesn't list is shown, and searched, by its identifier.
        const auto found = names.find(slice.key);
        const std::string& name = found == names.end() ? slice.key : *found->second;
        if (!query.matches(name)) {
            continue;
        }
        // Counts rows added, not slices visited. With 14 brands the eleventh pass stops here and
        // 10 rows remain.
        if (capped && page.brands.size() == storageRowCap) {
            break;
        }
        page.brands.push_back(
            {slice.key,
             {name, storageShare(slice.bytes, largest), std::nullopt, UpdateText::size(slice.bytes)}});
    }
    // An empty chart without a search gets no notice.
    if (page.brands.empty() && !query.isEmpty()) {
        page.noBrandsNotice = noMatches("No brands match “%@”", query);
    }
    // Exactly 10 brands need no button; with 11 it reads "Show all 11 brands", counting those
    // already visible.
    if (report.byBrand.size() > storageRowCap && query.isEmpty()) {
        page.brandsToggle = view.showAllBrands ? texts::text("Show fewer brands")
                                               : texts::text("Show all %lld brands", {report.byBrand.size()});
    }
}

// Borrows addresses inside the inventory's catalog, so an entry must not outlive that inventory.
struct CatalogEntry {
    const Product* product = nullptr;
    const std::string* brandID = nullptr;
};

// The report alone supplies name, brand and size, so a product missing from the catalog still gets
// a row, only without chips or a brand to open.
StorageProductRow productRow(const ProductSize& size, const TextMap<CatalogEntry>& catalog) {
    StorageProductRow row{size.productID, size.name, size.brand,
                          std::nullopt,   {},        UpdateText::size(size.bytes)};
    const auto found = catalog.find(size.productID);
    if (found == catalog.end()) {
        return row;
    }
    row.brandID = *found->second.brandID;
    const Product& product = *found->second.product;
    const FormatSet formats = product.formats();
    const FormatSet active = product.activeFormats();
    // Going through all formats, not the product's own set, fixes the chip order. A format the
    // product has but not among its active ones still gets a chip, with false passed for its
    // active state.
    for (const PluginFormat format : allCases<PluginFormat>()) {
        if (formats.contains(format)) {
            row.chips.push_back(formatChipLook(format, std::nullopt, active.contains(format), false));
        }
    }
    return row;
}

void describeProducts(const StorageReport& report, const Inventory& inventory, const SearchQuery& query,
                      const StorageViewState& view, StorageDescription& page) {
    // Indexed once, so that each row finds its product without going through all brands. The loops
    // below must bind by reference, because the entries keep the addresses.
    TextMap<CatalogEntry> catalog;
    for (const Brand& brand : inventory.catalog().brands) {
        for (const Product& product : brand.products) {
            catalog.emplace(product.id, CatalogEntry{&product, &brand.id});
        }
    }
    page.productsHeading = query.isEmpty() ? texts::text("Largest plugins") : texts::text("Plugins");
    const bool capped = !view.showMoreLargest && query.isEmpty();
    // A search looks through every product, not only the largest ones.
    for (const ProductSize& size : query.isEmpty() ? report.largest : report.products) {
        if (!query.matches(size.name, size.brand)) {
            continue;
        }
        if (capped && page.products.size() == storageRowCap) {
            break;
        }
        page.products.push_back(productRow(size, catalog));
    }
    if (page.products.empty() && !query.isEmpty()) {
        page.noProductsNotice = noMatches("No plugins match “%@”", query);
    }
    // The number is what is still hidden: 25 largest products give "Show 15 more". It comes from
    // the largest list, which is the one shown without a search.
    if (report.largest.size() > storageRowCap && query.isEmpty()) {
        page.productsToggle = view.showMoreLargest
                                  ? texts::text("Show fewer")
                                  : texts::text("Show %lld more", {report.largest.size() - storageRowCap});
    }
}

std::vector<FileURL> urlsOf(const std::vector<BundleRecord>& records) {
    std::vector<FileURL> urls;
    urls.reserve(records.size());
    for (const BundleRecord& record : records) {
        urls.push_back(record.url);
    }
    return urls;
}

} // namespace

std::optional<StorageDescription> describeStoragePage(const Inventory* inventory, const SizeMap& sizes,
                                                      const SearchQuery& query,
                                                      const StorageViewState& view) {
    if (inventory == nullptr) {
        return std::nullopt;
    }
    const StorageReport report(*inventory, sizes);
    const ScanResult& scan = inventory->scan();
    StorageDescription page;
    // Counts the files of all three scan groups, so those in Unused are included.
    page.summary =
        storageSummary(report, scan.plugins.size() + scan.legacyDisabled.size() + scan.unused.size());
    if (!scan.unused.empty()) {
        page.trashUnusedTitle = texts::text("Move All Unused to Trash…");
    }
    page.formats = formatRows(report);
    page.types = typeRows(report);
    describeBrands(report, *inventory, query, view, page);
    describeProducts(report, *inventory, query, view, page);
    return page;
}

std::string storageSummary(const StorageReport& report, std::size_t files) {
    // One unmeasured file is enough to hold back the totals; they appear once the count is zero.
    if (report.unknownSizeCount > 0) {
        return texts::text("Calculating sizes… ^[%lld file](inflect: true) left", {report.unknownSizeCount});
    }
    return UpdateText::size(report.totalBytes) +
           texts::text(" on disk · ^[%lld plugin file](inflect: true) · ", {files}) +
           UpdateText::size(report.unusedBytes) + texts::text(" in Unused");
}

double storageShare(std::int64_t bytes, std::int64_t largest) {
    if (largest < 1) {
        return 0;
    }
    // Converting before dividing keeps the fraction, which integer division would drop: 250 of
    // 1000 gives 0.25. A size above the scale, such as 3 of 2, is held to 1.
    return std::min(1.0, static_cast<double>(bytes) / static_cast<double>(largest));
}

StorageMove trashUnusedMove(const Inventory& inventory) {
    return {OperationKind::moveToTrash, urlsOf(inventory.scan().unused), BatchOrigin::storageUnused()};
}

// Files already in Unused are left out by the two states named, since that is where the move goes.
StorageMove formatMove(PluginFormat format, const Inventory& inventory) {
    return {
        OperationKind::moveToUnused,
        FileSelection::filesOfFormat(format, {BundleState::active, BundleState::legacyDisabled}, inventory),
        BatchOrigin::storageFormat(format)};
}

} // namespace td
