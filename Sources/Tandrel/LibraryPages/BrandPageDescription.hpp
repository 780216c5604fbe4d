#pragma once
// What the brand page shows for the brands chosen in the sidebar (or for all plug-ins): its
// title, the line of counts, the export menu, the single brand's links and format chips, the rows
// of the product table and the key under which the table keeps its state. Pure functions of the
// models' state, the window's format filter and its search.

#include "TDApp/Environment/SearchQuery.hpp"
#include "TDApp/Library/DiskFacts.hpp"
#include "TDApp/Operations/BatchOrigin.hpp"
#include "TDApp/Operations/OperationKind.hpp"
#include "TDApp/Updates/VendorUpdateStatus.hpp"
#include "TDCore/Catalog/Inventory.hpp"
#include "TDCore/Records/CanonicalText.hpp"
#include "TDCore/Records/PluginFormat.hpp"
#include "TDPlatform/FileURL.hpp"
#include "Tandrel/LibraryPages/ProductRow.hpp"
#include "Tandrel/Theme/ColoredText.hpp"
#include "Tandrel/Theme/FormatChipLook.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace td {

/// The models' state and the window's choices that the page is made from.
struct BrandPageInputs {
    /// None before the first scan.
    std::shared_ptr<const Inventory> inventory;
    /// The measured sizes by path; may be null for none.
    const TextMap<std::int64_t>* sizes = nullptr;
    /// None for all plug-ins, else the brands chosen in the sidebar.
    std::optional<std::set<std::string>> brandIDs;
    std::optional<PluginFormat> format;
    /// How many of the products named have an update available.
    std::function<std::size_t(const std::set<std::string>&)> updatesCount;
    /// The update report's status of a vendor, by vendor key.
    std::function<std::optional<VendorUpdateStatus>(const std::string&)> vendor;
    /// The vendors' manager applications found installed, by vendor key; may be null for none.
    const DiskFacts::Managers* installedManagers = nullptr;
};

/// "Open <manager>": the manager application of the brand, installed.
struct ManagerLink {
    std::string title;
    FileURL application;
    friend bool operator==(const ManagerLink&, const ManagerLink&) = default;
};

/// The brand's web site: the address opened and the host it is labelled with.
struct WebsiteLink {
    std::string label;
    std::string address;
    friend bool operator==(const WebsiteLink&, const WebsiteLink&) = default;
};

/// One chip of the single brand's format row.
struct FormatChipButton {
    PluginFormat format = PluginFormat::au;
    FormatChipLook look;
    /// Whether a file of the format is active: pressing it then moves the format to Unused.
    bool on = false;
    std::string help;
    /// "Move All <format> Files to Trash…".
    std::string trashTitle;
    friend bool operator==(const FormatChipButton&, const FormatChipButton&) = default;
};

struct BrandPageDescription {
    std::string title;
    /// The counts in `tdInk2`, then the update count in `tdWarn` when there are updates.
    std::vector<ColoredText> summary;
    /// On the all-plug-ins page only.
    bool showsExportMenu = false;
    /// The links and the format row are shown for exactly one brand found.
    std::optional<ManagerLink> manager;
    std::optional<WebsiteLink> website;
    bool showsFormatRow = false;
    std::vector<FormatChipButton> chips;
    /// Whether the product table shows its Brand column.
    bool showsBrand = false;
    /// The table's identity: a new key gives a table with fresh state.
    std::string tableKey;
    /// The brand of the format row, by identifier and name.
    std::string brandID;
    std::string brandName;
};

/// The brands shown: the catalog's, in catalog order, only those named when names are given.
std::vector<const Brand*> shownBrands(const Inventory* inventory,
                                      const std::optional<std::set<std::string>>& brandIDs);

/// The rows of the product table: each product of the brands with files of `format` (all files
/// without one) that the query finds in its name or its brand's name, unfolding into those files.
std::vector<ProductRow> productRows(const std::vector<const Brand*>& brands,
                                    std::optional<PluginFormat> format, const SearchQuery& query);

/// The brand identifiers in plain order joined with nothing, then the format's text value.
std::string tableKey(const std::optional<std::set<std::string>>& brandIDs,
                     std::optional<PluginFormat> format);

/// The header and the table's settings; the search does not enter them, and the rows are made
/// apart (`productRows`).
BrandPageDescription describeBrandPage(const BrandPageInputs& inputs);

/// "No plugins match “…”" over an empty table while the search has words; else none.
std::optional<std::string> noResultsNotice(const SearchQuery& query, bool rowsEmpty);

/// A chip's commands: pressing it, or its "Move All … Files to Trash…" item.
enum class ChipCommand { press, trash };

/// What a chip's command prepares: the kind, the brand's files of the format in the states the
/// move takes, and the origin naming the brand.
struct ChipMove {
    OperationKind kind = OperationKind::moveToUnused;
    std::vector<FileURL> files;
    BatchOrigin origin;
};

ChipMove chipMove(const FormatChipButton& chip, ChipCommand command, const std::string& brandID,
                  const std::string& brandName, const Inventory& inventory);

} // namespace td
