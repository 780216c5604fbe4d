/*
 * Turns a set of row identifiers into what the table's commands need: files to move or reveal, the
 * action bar's state and the entries of a context menu. It keeps no state; the functions look the
 * identifiers up in the rows they are given, and those without a row add no files and are not
 * counted.
 */
#include "Tandrel/LibraryPages/ProductTableActions.hpp"

#include "Tandrel/Texts/Texts.hpp"

#include <algorithm>
#include <unordered_set>

namespace td {
namespace {

// Limits the files that a selected product contributes to a move; files selected by their own rows
// are not filtered by it. A legacy-disabled file qualifies in both directions, and trash and undo
// accept all three states.
BundleStateSet statesTaken(OperationKind kind) {
    switch (kind) {
    case OperationKind::moveToUnused:
        return {BundleState::active, BundleState::legacyDisabled};
    case OperationKind::turnBackOn:
        return {BundleState::unused, BundleState::legacyDisabled};
    case OperationKind::moveToTrash:
    case OperationKind::undo:
        break;
    }
    return {BundleState::active, BundleState::unused, BundleState::legacyDisabled};
}

} // namespace

// Product and file rows count alike: a selected product with both of its two files selected makes
// three.
std::size_t visibleSelectionCount(const RowIDs& ids, const std::vector<ProductRow>& rows) {
    if (ids.empty()) {
        return 0;
    }
    std::size_t count = 0;
    forEachRow(rows, [&](const ProductRow& row) { count += ids.contains(row.id) ? 1 : 0; });
    return count;
}

RowIDs visibleSelection(const RowIDs& ids, const std::vector<ProductRow>& rows) {
    RowIDs shown;
    if (!ids.empty()) {
        forEachRow(rows, [&](const ProductRow& row) {
            if (ids.contains(row.id)) {
                shown.insert(row.id);
            }
        });
    }
    return shown;
}

// Gathers files in two ways. Product rows contribute the files that pass the format and state
// filters, while file rows contribute exactly their own file, whatever its format or state.
SelectionResult moveSelection(OperationKind kind, const RowIDs& ids, const std::vector<ProductRow>& rows,
                              std::optional<PluginFormat> format, const Inventory& inventory) {
    TextSet products;
    std::vector<FileURL> explicitFiles;
    forEachRow(rows, [&](const ProductRow& row) {
        if (!ids.contains(row.id)) {
            return;
        }
        if (row.isFileRow()) {
            explicitFiles.push_back(row.file->url);
        } else {
            products.insert(row.product->id);
        }
    });
    SelectionResult picked = FileSelection::filesOfProducts(products, format, statesTaken(kind), inventory);
    std::vector<FileURL> files;
    std::unordered_set<std::string> seen;
    for (auto* list : {&picked.files, &explicitFiles}) {
        for (FileURL& file : *list) {
            // A file can be picked through its product and through its own row. With product files
            // a and b and row a selected, the lists a, b and a become a, b; the first occurrence
            // keeps its place.
            if (seen.insert(file.path()).second) {
                files.push_back(std::move(file));
            }
        }
    }
    return {std::move(files), std::move(picked.hiddenByFilter), format};
}

std::vector<FileURL> urlsFor(const RowIDs& ids, const std::vector<ProductRow>& rows) {
    std::vector<FileURL> urls;
    forEachRow(rows, [&](const ProductRow& row) {
        if (!ids.contains(row.id)) {
            return;
        }
        if (row.isFileRow()) {
            urls.push_back(row.file->url);
            return;
        }
        // A product row stands for all its files here, with no filter on format or state, unlike
        // in moveSelection.
        for (const BundleRecord& record : row.product->bundles) {
            urls.push_back(record.url);
        }
    });
    return urls;
}

ActionBarState actionBar(const RowIDs& selection, const std::vector<ProductRow>& rows) {
    const std::size_t shown = visibleSelectionCount(selection, rows);
    // The text counts only rows in the table, but the bar is enabled by the whole selection: two
    // selected rows that are both hidden give an empty text and an enabled bar.
    return {shown >= 1 ? texts::text("%lld selected", {shown}) : std::string(), !selection.empty()};
}

RowMenu rowMenu(const RowIDs& ids, const std::vector<ProductRow>& rows,
                const std::function<std::optional<ProductUpdate>(const std::string&)>& updateFor) {
    RowMenu menu;
    menu.items = {RowMenuItem::moveToUnused, RowMenuItem::turnBackOn, RowMenuItem::moveToTrash,
                  RowMenuItem::separator};
    if (ids.size() == 1) {
        // Only product rows are searched, not their children, so a menu on a single file row
        // offers no version entries.
        const auto row = std::find_if(rows.begin(), rows.end(), [&](const ProductRow& candidate) {
            return candidate.id == *ids.begin();
        });
        if (row != rows.end()) {
            menu.update = updateFor(row->product->id);
        }
    }
    if (menu.update) {
        menu.items.push_back(RowMenuItem::setVersion);
        // A latest version without a source is one set by hand, so only then is there something
        // for this entry to clear.
        if (menu.update->latest && !menu.update->latest->source) {
            menu.items.push_back(RowMenuItem::useFoundVersion);
        }
    }
    menu.items.push_back(RowMenuItem::showInFinder);
    return menu;
}

std::string rowMenuTitle(RowMenuItem item) {
    switch (item) {
    case RowMenuItem::moveToUnused:
        return texts::text("Move to Unused");
    case RowMenuItem::turnBackOn:
        return texts::text("Turn back on");
    case RowMenuItem::moveToTrash:
        return texts::text("Move to Trash");
    case RowMenuItem::separator:
        return {};
    case RowMenuItem::setVersion:
        return texts::text("Set version by hand…");
    case RowMenuItem::useFoundVersion:
        return texts::text("Use found version");
    case RowMenuItem::showInFinder:
        return texts::text("Show in Finder");
    }
    // Reached only by a value that no case handles; the function still has to return a string
    // then.
    return {};
}

} // namespace td
