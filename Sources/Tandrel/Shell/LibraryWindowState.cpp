/*
 * Turns the sidebar selection and a few state flags into one page, one prompt and two enabled
 * states, keeping nothing between calls. Where several rows are selected, the checks run in a
 * fixed order and the first match wins.
 */
#include "Tandrel/Shell/LibraryWindowState.hpp"

#include "Tandrel/Texts/Texts.hpp"

#include <algorithm>

namespace td {
namespace {

bool holds(const SidebarSelection& selection, const SidebarItem& item) {
    return selection.contains(item);
}

} // namespace

DetailChoice chooseDetail(bool hasInventory, const SidebarSelection& selection) {
    if (!hasInventory) {
        return {DetailPage::scanning, std::nullopt};
    }
    std::set<std::string> brands;
    for (const SidebarItem& item : selection) {
        if (item.isBrand()) {
            brands.insert(item.brandID());
        }
    }
    if (!brands.empty()) {
        return {DetailPage::brand, std::move(brands)};
    }
    // The array order is the priority: storage and updates selected together give the updates
    // page.
    const std::pair<SidebarItem, DetailPage> pages[] = {
        {SidebarItem::updates(), DetailPage::updates},
        {SidebarItem::issues(), DetailPage::issues},
        {SidebarItem::history(), DetailPage::history},
        {SidebarItem::storage(), DetailPage::storage},
    };
    for (const auto& [item, page] : pages) {
        if (holds(selection, item)) {
            return {page, std::nullopt};
        }
    }
    // Reached for an empty selection as well as for the all-plugins row, so there is always a page
    // to show.
    return {DetailPage::brand, std::nullopt};
}

std::string searchPrompt(const SidebarSelection& selection) {
    if (holds(selection, SidebarItem::updates())) {
        return texts::text("Search updates");
    }
    if (holds(selection, SidebarItem::issues())) {
        return texts::text("Search issues");
    }
    if (holds(selection, SidebarItem::history())) {
        return texts::text("Search history");
    }
    // The storage row has no prompt of its own and ends here, as does an empty selection.
    return texts::text("Search plugins");
}

ToolbarState toolbarState(bool hasInventory, bool isDownloading, bool isScanning, bool isRunning) {
    return {hasInventory && !isDownloading, !isScanning && !isRunning};
}

} // namespace td
