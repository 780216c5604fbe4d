/*
 * Builds the sidebar's content as plain values, without touching any widget. The page rows come
 * from counts, while the brands are sorted, then filtered by the search or cut to the cap, and
 * copied into rows. The expand row's title is decided separately, from the size of the whole
 * catalog.
 */
#include "Tandrel/Shell/SidebarDescription.hpp"

#include "Tandrel/Texts/Texts.hpp"

#include <numeric>
#include <string_view>

namespace td {
namespace {

/// The text without spaces and tabs at either end; line ends stay.
std::string_view trimmedOfBlanks(std::string_view text) {
    constexpr std::string_view blanks = " \t";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    // Both ends are inclusive, hence the + 1: for "  ab " the first is 2 and the last 3, giving
    // length 2. Text of blanks alone has returned above.
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::size_t issueFileCount(const std::vector<PluginIssue>& issues) {
    // Counts files, not issues: two issues with 3 and 1 files give 4.
    return std::accumulate(
        issues.begin(), issues.end(), std::size_t{0},
        [](std::size_t sum, const PluginIssue& issue) { return sum + issue.files.size(); });
}

std::vector<SidebarPageRow> pageRows(const Inventory* inventory, std::size_t updateCount,
                                     const std::vector<PluginIssue>& issues) {
    // Before the first scan the count is zero rather than absent, so the row still shows a badge.
    const std::size_t plugins = inventory ? inventory->scan().plugins.size() : 0;
    return {
        {SidebarItem::allPlugins(), texts::text("All plugins"), "square.grid.2x2", plugins},
        {SidebarItem::updates(), texts::text("Updates"), "arrow.up.circle", updateCount},
        {SidebarItem::issues(), texts::text("Issues"), "exclamationmark.triangle", issueFileCount(issues)},
        {SidebarItem::history(), texts::text("History"), "clock.arrow.circlepath", std::nullopt},
        {SidebarItem::storage(), texts::text("Storage"), "internaldrive", std::nullopt},
    };
}

bool isCapped(std::size_t brandCount, BrandOrder order) {
    // Strictly more than the cap: 10 brands are shown in full, 11 are cut to 10. Name order is
    // never capped.
    return order == BrandOrder::pluginCount && brandCount > sidebarBrandCap;
}

} // namespace

std::vector<const Brand*> shownBrands(const Inventory* inventory, BrandOrder order,
                                      const SidebarViewState& view,
                                      const text::LocalizedStandardSearch& search) {
    if (!inventory) {
        return {};
    }
    std::vector<const Brand*> brands;
    // The result points into the inventory's catalog, so the inventory must outlive it.
    for (const Brand& brand : inventory->catalog().brands) {
        brands.push_back(&brand);
    }
    brands = sorted(
        order, std::move(brands), [](const Brand* brand) -> const std::string& { return brand->name; },
        [](const Brand* brand) { return brand->fileCount(); });

    const std::string_view needle = trimmedOfBlanks(view.brandSearch);
    if (!needle.empty()) {
        // Erasing keeps the sorted order, and the early return leaves search results uncapped.
        std::erase_if(brands, [&](const Brand* brand) { return !search.contains(brand->name, needle); });
        return brands;
    }
    if (!view.showAllBrands && isCapped(brands.size(), order)) {
        // Only ever shrinks, as `isCapped` has checked the size, so no null pointers are added.
        brands.resize(sidebarBrandCap);
    }
    return brands;
}

SidebarDescription describeSidebar(const Inventory* inventory, std::size_t updateCount,
                                   const std::vector<PluginIssue>& issues, BrandOrder order,
                                   const SidebarViewState& view,
                                   const text::LocalizedStandardSearch& search) {
    SidebarDescription description;
    description.order = order;
    description.pages = pageRows(inventory, updateCount, issues);
    for (const Brand* brand : shownBrands(inventory, order, view, search)) {
        description.brands.push_back({SidebarItem::brand(brand->id), brand->name, brand->fileCount()});
    }
    // The full number, not the rows shown: with 25 brands in count order the title offers 25 while
    // 10 are listed.
    const std::size_t brandCount = inventory ? inventory->catalog().brands.size() : 0;
    // The expand row follows the field's exact text: a search of blanks hides it but caps the list.
    if (view.brandSearch.empty() && isCapped(brandCount, order)) {
        description.expandTitle = view.showAllBrands ? texts::text("Show fewer brands")
                                                     : texts::text("Show all %lld brands", {brandCount});
    }
    return description;
}

} // namespace td
