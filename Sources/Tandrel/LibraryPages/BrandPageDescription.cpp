/*
 * Makes the header description and the product rows separately from one list of brands.
 * `shownBrands` picks them from the inventory; `describeBrandPage` passes that list to the title,
 * summary and chip helpers, while `productRows` takes the same kind of list with the format and
 * the search. The counts and chips therefore ignore both filters. The brand and product pointers
 * in lists and rows point into the inventory, which must outlive them; the page description holds
 * copies. `chipMove` later turns a chip from the description back into a list of files.
 */
#include "Tandrel/LibraryPages/BrandPageDescription.hpp"

#include "TDApp/Updates/UpdateText.hpp"
#include "TDCore/Catalog/VendorDirectory.hpp"
#include "TDCore/Records/RawValue.hpp"
#include "TDUpdates/HTTP/URL.hpp"
#include "Tandrel/Texts/Texts.hpp"

#include <algorithm>

namespace td {
namespace {

std::string formatName(PluginFormat format) {
    return std::string(rawValue(format));
}

// Goes by the brands found, not the identifiers chosen: two chosen with one in the catalog gives
// that brand's name, and none found gives the text for 0 brands.
std::string pageTitle(const BrandPageInputs& inputs, const std::vector<const Brand*>& brands) {
    if (!inputs.brandIDs) {
        return texts::text("All plugins");
    }
    if (brands.size() == 1) {
        return brands.front()->name;
    }
    return texts::text("%lld brands", {brands.size()});
}

/// The counts of every product and file of the brands, their size once every file is measured,
/// and the available updates.
std::vector<ColoredText> summary(const BrandPageInputs& inputs, const std::vector<const Brand*>& brands) {
    std::size_t products = 0;
    std::size_t files = 0;
    std::int64_t bytes = 0;
    // Without a size table nothing counts as measured, and the lookup below never touches the null
    // pointer.
    bool allMeasured = inputs.sizes != nullptr;
    std::set<std::string> productIDs;
    for (const Brand* brand : brands) {
        for (const Product& product : brand->products) {
            ++products;
            productIDs.insert(product.id);
            for (const BundleRecord& record : product.bundles) {
                ++files;
                // One unmeasured file ends the adding up, but files are still counted. With sizes
                // 10, missing and 30, `files` reaches 3, `bytes` stays 10 and the size is left
                // out, so a partial total is never shown.
                if (!allMeasured) {
                    continue;
                }
                const auto size = inputs.sizes->find(record.url.path());
                allMeasured = size != inputs.sizes->end();
                bytes += allMeasured ? size->second : 0;
            }
        }
    }
    std::string counts =
        texts::text("^[%lld plugin](inflect: true) · ^[%lld file](inflect: true)", {products, files});
    // With no files at all `allMeasured` can still be true, so the file count is tested too;
    // otherwise a size of zero would appear.
    if (files >= 1 && allMeasured) {
        counts += " · " + UpdateText::size(bytes);
    }
    std::vector<ColoredText> runs{{counts, ThemeColor::tdInk2}};
    // `updatesCount` may be unset, and calling an empty `std::function` throws.
    const std::size_t updates = inputs.updatesCount ? inputs.updatesCount(productIDs) : 0;
    if (updates >= 1) {
        runs.push_back({texts::text(" · ^[%lld update](inflect: true)", {updates}), ThemeColor::tdWarn});
    }
    return runs;
}

// The website in the vendor's update status wins; the directory is asked only when that status or
// its website is absent.
std::optional<WebsiteLink> website(const std::optional<VendorUpdateStatus>& status,
                                   const std::string& brandID) {
    std::optional<URL> address = status ? status->website : std::nullopt;
    if (!address) {
        if (const auto listed = VendorDirectory::website(brandID)) {
            address = URL::parse(*listed);
        }
    }
    if (!address) {
        return std::nullopt;
    }
    // An address without a host is labelled with its full text, so the link does not end up with
    // an empty label.
    return WebsiteLink{address->host().empty() ? address->text() : address->host(), address->text()};
}

std::vector<FormatChipButton> formatChips(const Brand& brand) {
    std::vector<FormatChipButton> chips;
    // Chips follow the order of `allCases`, not the order of the brand's files, and a format
    // without files gets no chip.
    for (const PluginFormat format : allCases<PluginFormat>()) {
        long long count = 0;
        bool on = false;
        for (const Product& product : brand.products) {
            for (const BundleRecord& record : product.bundles) {
                if (record.format == format) {
                    ++count;
                    // One active file is enough. Three files of which two are unused and one is
                    // active give a count of 3 and a chip that is on; legacy-disabled files alone
                    // leave it off.
                    on = on || record.state == BundleState::active;
                }
            }
        }
        if (count == 0) {
            continue;
        }
        const std::string name = formatName(format);
        chips.push_back({format, formatChipLook(format, count, on, false), on,
                         on ? texts::text("Move all %@ %@ files to Unused", {brand.name, name})
                            : texts::text("Turn %@ %@ files back on", {brand.name, name}),
                         texts::text("Move All %@ Files to Trash…", {name})});
    }
    return chips;
}

} // namespace

// File rows are identified by their bare path; the prefix keeps product rows apart from them.
std::string productRowID(const Product& product) {
    return "product|" + product.id;
}

std::vector<const Brand*> shownBrands(const Inventory* inventory,
                                      const std::optional<std::set<std::string>>& brandIDs) {
    std::vector<const Brand*> brands;
    if (inventory == nullptr) {
        return brands;
    }
    for (const Brand& brand : inventory->catalog().brands) {
        // No set lets every brand through, while an empty set lets none through. Identifiers
        // missing from the catalog drop out silently, so the result can be shorter than the set.
        if (!brandIDs || brandIDs->contains(brand.id)) {
            brands.push_back(&brand);
        }
    }
    return brands;
}

std::vector<ProductRow> productRows(const std::vector<const Brand*>& brands,
                                    std::optional<PluginFormat> format, const SearchQuery& query) {
    std::vector<ProductRow> rows;
    for (const Brand* brand : brands) {
        for (const Product& product : brand->products) {
            // Without a format a product passes even if it has no files, and then gets a row with
            // no children; with a format it needs at least one matching file.
            const bool hasKeptFile =
                !format || std::any_of(product.bundles.begin(), product.bundles.end(),
                                       [&](const BundleRecord& record) { return record.format == *format; });
            if (!hasKeptFile || !query.matches(product.name, brand->name)) {
                continue;
            }
            // The null record marks a product row; its children carry the file's record.
            ProductRow row{productRowID(product), &product, brand->name, nullptr, {}};
            for (const BundleRecord& record : product.bundles) {
                if (!format || record.format == *format) {
                    row.children.push_back({record.url.path(), &product, brand->name, &record, {}});
                }
            }
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

// Choosing brand "b" and then "a" gives "ab", the same key as the other way round, so the order of
// clicks does not reset the table.
std::string tableKey(const std::optional<std::set<std::string>>& brandIDs,
                     std::optional<PluginFormat> format) {
    std::string key;
    if (brandIDs) {
        for (const std::string& id : *brandIDs) { // a std::set is in plain ascending order
            key += id;
        }
    }
    return format ? key + formatName(*format) : key;
}

// Rows emptied by the format filter alone, without a search, get no notice.
std::optional<std::string> noResultsNotice(const SearchQuery& query, bool rowsEmpty) {
    if (!rowsEmpty || query.isEmpty()) {
        return std::nullopt;
    }
    return texts::text("No plugins match “%@”", {query.text()});
}

BrandPageDescription describeBrandPage(const BrandPageInputs& inputs) {
    const auto brands = shownBrands(inputs.inventory.get(), inputs.brandIDs);
    BrandPageDescription page;
    page.title = pageTitle(inputs, brands);
    page.summary = summary(inputs, brands);
    page.showsExportMenu = !inputs.brandIDs;
    page.showsBrand = !inputs.brandIDs || brands.size() > 1;
    page.tableKey = tableKey(inputs.brandIDs, inputs.format);
    // Both tests matter: a catalog holding a single brand still gets no links or chips on the
    // all-plug-ins page.
    if (inputs.brandIDs && brands.size() == 1) {
        const Brand& brand = *brands.front();
        page.brandID = brand.id;
        page.brandName = brand.name;
        if (inputs.installedManagers != nullptr) {
            const auto manager = inputs.installedManagers->find(brand.id);
            if (manager != inputs.installedManagers->end()) {
                page.manager =
                    ManagerLink{texts::text("Open %@", {manager->second.name}), manager->second.app};
            }
        }
        page.website = website(inputs.vendor ? inputs.vendor(brand.id) : std::nullopt, brand.id);
        page.showsFormatRow = true;
        page.chips = formatChips(brand);
    }
    return page;
}

// Pressing follows `chip.on` as the chip was described, while the files come from the inventory
// passed in. Legacy-disabled files go along with every command. With one active, two unused and
// one legacy-disabled file the chip is on: a press selects the states of two files, trash those of
// all four.
ChipMove chipMove(const FormatChipButton& chip, ChipCommand command, const std::string& brandID,
                  const std::string& brandName, const Inventory& inventory) {
    const auto [kind, states] =
        command == ChipCommand::trash
            ? std::pair(OperationKind::moveToTrash,
                        BundleStateSet{BundleState::active, BundleState::unused, BundleState::legacyDisabled})
        : chip.on ? std::pair(OperationKind::moveToUnused,
                              BundleStateSet{BundleState::active, BundleState::legacyDisabled})
                  : std::pair(OperationKind::turnBackOn,
                              BundleStateSet{BundleState::unused, BundleState::legacyDisabled});
    return {kind, FileSelection::filesOfBrands(TextSet{brandID}, chip.format, states, inventory),
            BatchOrigin::brandFormat(brandName, chip.format)};
}

} // namespace td
