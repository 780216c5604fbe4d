#pragma once
// What the product table's commands act on: the rows a selection still shows, the files a move
// of some rows takes, the files they reveal, the action bar's state and the items of a row's
// context menu. Pure functions of the rows, the row identifiers and the inventory.

#include "TDApp/Operations/FileSelection.hpp"
#include "TDApp/Operations/OperationKind.hpp"
#include "TDApp/Updates/UpdateRows.hpp"
#include "TDCore/Catalog/Inventory.hpp"
#include "TDCore/Records/PluginFormat.hpp"
#include "TDPlatform/FileURL.hpp"
#include "Tandrel/LibraryPages/ProductRow.hpp"

#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace td {

using RowIDs = std::set<std::string, std::less<>>;

/// How many of `ids` name a row shown now, product or file row.
std::size_t visibleSelectionCount(const RowIDs& ids, const std::vector<ProductRow>& rows);
/// Those of `ids` that name a row shown now.
RowIDs visibleSelection(const RowIDs& ids, const std::vector<ProductRow>& rows);

/// The files a move of the rows named by `ids` takes: the files of the selected products in the
/// states the move takes (those of other formats than `format` listed apart as hidden), then the
/// selected file rows' files whatever their state, each file once.
SelectionResult moveSelection(OperationKind kind, const RowIDs& ids, const std::vector<ProductRow>& rows,
                              std::optional<PluginFormat> format, const Inventory& inventory);

/// The files of the rows named by `ids`, in display order: all files of a product row whatever
/// the format filter, the file of a file row. A file named twice is listed twice.
std::vector<FileURL> urlsFor(const RowIDs& ids, const std::vector<ProductRow>& rows);

/// The bar under the table: the count of the selected rows shown, and whether its buttons work.
struct ActionBarState {
    /// "3 selected", or empty when no selected row is shown.
    std::string text;
    /// False only while nothing at all is selected.
    bool enabled = false;
    friend bool operator==(const ActionBarState&, const ActionBarState&) = default;
};

ActionBarState actionBar(const RowIDs& selection, const std::vector<ProductRow>& rows);

/// The items of the context menu for the rows named by `ids`.
enum class RowMenuItem {
    moveToUnused,
    turnBackOn,
    moveToTrash,
    separator,
    setVersion,
    useFoundVersion,
    showInFinder
};

struct RowMenu {
    std::vector<RowMenuItem> items;
    /// The update the version items edit; present exactly when they are offered.
    std::optional<ProductUpdate> update;
};

/// The moves, then, for one product row with update information, "Set version by hand…" and,
/// when its latest version was set by hand, "Use found version", then "Show in Finder".
RowMenu rowMenu(const RowIDs& ids, const std::vector<ProductRow>& rows,
                const std::function<std::optional<ProductUpdate>(const std::string&)>& updateFor);

/// The title of a menu item.
std::string rowMenuTitle(RowMenuItem item);

} // namespace td
