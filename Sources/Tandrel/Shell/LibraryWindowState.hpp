#pragma once
// What the library window shows for its view state: the page the sidebar selection chooses, the
// search field's prompt and the toolbar's enabled states. Pure, so the routing is tested without a
// window.

#include "Tandrel/Shell/SidebarItem.hpp"

#include <optional>
#include <set>
#include <string>

namespace td {

enum class DetailPage { scanning, brand, updates, issues, history, storage };

struct DetailChoice {
    DetailPage page = DetailPage::scanning;
    /// For the brand page: the brands shown, or none for all plug-ins.
    std::optional<std::set<std::string>> brandIDs;
    friend bool operator==(const DetailChoice&, const DetailChoice&) = default;
};

/// The scanning panel until the first inventory; then the brand page for any brand in the
/// selection, else the first of updates, issues, history and storage it holds, else all plug-ins.
DetailChoice chooseDetail(bool hasInventory, const SidebarSelection& selection);

/// "Search updates", "Search issues", "Search history" or "Search plugins", by the page rows the
/// selection holds (brands do not count).
std::string searchPrompt(const SidebarSelection& selection);

struct ToolbarState {
    bool checkForUpdatesEnabled = false;
    bool scanAgainEnabled = false;
    friend bool operator==(const ToolbarState&, const ToolbarState&) = default;
};

ToolbarState toolbarState(bool hasInventory, bool isDownloading, bool isScanning, bool isRunning);

} // namespace td
