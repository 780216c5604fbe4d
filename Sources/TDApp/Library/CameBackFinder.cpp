/*
 * Looks through completed bundle moves for paths that were last moved away from and hold an active
 * bundle again. A first pass keeps the latest move that touched each path, as source or as
 * destination; a second reports those paths where that move was a departure and the inventory
 * shows an active bundle.
 */
#include "TDApp/Library/CameBackFinder.hpp"

#include <map>
#include <string>

namespace td::CameBackFinder {
namespace {

bool isLater(const OperationRow& row, const OperationRow& than) {
    if (row.updatedAt != than.updatedAt) {
        return row.updatedAt > than.updatedAt;
    }
    // Equal times are settled by the higher id, so the order of the rows does not matter.
    return row.id > than.id;
}

bool isActiveBundle(const Inventory& inventory, const std::string& path) {
    const InventoryItem* item = inventory.item(FileURL(path));
    const BundleRecord* record = item != nullptr ? item->bundle() : nullptr;
    return record != nullptr && record->state == BundleState::active;
}

} // namespace

std::vector<PluginIssue> find(const std::vector<OperationRow>& doneOperations, const Inventory& inventory) {
    // The latest bundle move that touched each path, ordered by path in plain text order.
    std::map<std::string, const OperationRow*> latest;
    const auto note = [&](const std::string& path, const OperationRow& row) {
        auto [entry, inserted] = latest.try_emplace(path, &row);
        if (!inserted && isLater(row, *entry->second)) {
            entry->second = &row;
        }
    };
    for (const OperationRow& row : doneOperations) {
        if (row.isData || row.revertedBy) {
            continue;
        }
        note(row.source, row);
        if (row.finalDestination) {
            note(*row.finalDestination, row);
        }
    }
    std::vector<PluginIssue> issues;
    for (const auto& [path, row] : latest) {
        // After A to B and then B to A, the latest row for A has B as its source, so an active A
        // is expected and gives no issue.
        if (row->source == path && isActiveBundle(inventory, path)) {
            issues.push_back(PluginIssue{IssueKind::cameBack, {FileURL(path)}});
        }
    }
    return issues;
}

} // namespace td::CameBackFinder
