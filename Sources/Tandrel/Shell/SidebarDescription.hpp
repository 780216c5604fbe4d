#pragma once
// What the sidebar shows, worked out from the library model's state and the sidebar's own view
// state: the five page rows with their counts, the brand rows in the chosen order (searched, or
// capped to the largest ten in count order) and the row that expands or folds the capped list.

#include "TDApp/Environment/BrandOrder.hpp"
#include "TDCore/Catalog/Inventory.hpp"
#include "TDCore/Issues/PluginIssue.hpp"
#include "TDPlatform/LocalizedSearch.hpp"
#include "Tandrel/Shell/SidebarItem.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace td {

/// The sidebar's own view state.
struct SidebarViewState {
    std::string brandSearch;
    bool showAllBrands = false;
};

struct SidebarPageRow {
    SidebarItem item;
    std::string text;
    /// The system symbol the row's icon stands for ("square.grid.2x2", ...).
    std::string symbol;
    /// None for the pages that show no count.
    std::optional<std::size_t> badge;

    friend bool operator==(const SidebarPageRow&, const SidebarPageRow&) = default;
};

struct SidebarBrandRow {
    /// The brand item with the brand's identifier, whatever its display name.
    SidebarItem item;
    std::string name;
    /// The brand's number of files over all its products.
    std::size_t badge = 0;

    friend bool operator==(const SidebarBrandRow&, const SidebarBrandRow&) = default;
};

struct SidebarDescription {
    /// Every page in its fixed order.
    std::vector<SidebarPageRow> pages;
    std::vector<SidebarBrandRow> brands;
    /// The title of the expand row; none when the row is not shown.
    std::optional<std::string> expandTitle;
    /// The order the sort menu shows as chosen.
    BrandOrder order = BrandOrder::name;
};

/// How many brands the count order shows before the list is expanded.
inline constexpr std::size_t sidebarBrandCap = 10;

/// The brands the list shows, in order: all of the inventory's brands in `order`, then those whose
/// name contains the search (trimmed of spaces and tabs) or, without a search, the first ten in
/// count order unless the list is expanded. None without an inventory.
std::vector<const Brand*> shownBrands(const Inventory* inventory, BrandOrder order,
                                      const SidebarViewState& view,
                                      const text::LocalizedStandardSearch& search = {});

/// The sidebar for the model's inventory (null before the first scan), its update count and its
/// listed issues, the brand order and the view state.
SidebarDescription describeSidebar(const Inventory* inventory, std::size_t updateCount,
                                   const std::vector<PluginIssue>& issues, BrandOrder order,
                                   const SidebarViewState& view,
                                   const text::LocalizedStandardSearch& search = {});

} // namespace td
