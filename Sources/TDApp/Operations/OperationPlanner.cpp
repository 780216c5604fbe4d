/*
 * Plans in two phases over one Planning state. First each chosen file is looked up in the
 * inventory and becomes a move or a skip; then the data items of the bundles that move are
 * attached, which needs the full list of those bundles. The two destination overloads decide where
 * a bundle or a data item goes. Plug-in and data moves are collected apart and joined at the end,
 * because the runner checks a data move against the plug-in moves made before it.
 */
#include "TDApp/Operations/OperationPlanner.hpp"

#include "TDCore/Moving/UniqueName.hpp"
#include "TDCore/Records/CanonicalText.hpp"
#include "TDCore/Records/LegacyDisabled.hpp"
#include "TDPlatform/UnicodeText.hpp"

#include <algorithm>
#include <optional>
#include <variant>

namespace td::OperationPlanner {
namespace {

/// The answer for one file: where it moves, or why it stays.
using Target = std::variant<PlannedMove, SkipReason>;

Target moveTo(const FileURL& source, std::optional<FileURL> destination, const PluginRoot& root, bool isData,
              bool numbersOnConflict) {
    // The plugin root gives no destination when it can't map the path, and that turns into a skip
    // here. The owner requirements of a data move aren't set here; attach adds them later.
    if (!destination) {
        return SkipReason::notInPluginFolder;
    }
    return PlannedMove(source, std::move(*destination), root.format, isData, numbersOnConflict, std::nullopt,
                       std::nullopt);
}

/// The file's folder with `name` in place of its last component, when there is a name.
std::optional<FileURL> renamed(const std::optional<FileURL>& url, const std::optional<std::string>& name) {
    // Passes a missing folder or name on as no destination, so that moveTo alone turns it into a
    // skip.
    if (!url || !name) {
        return std::nullopt;
    }
    return url->parent().appending(*name);
}

std::optional<FileURL> withoutNumber(const std::optional<FileURL>& url) {
    return url ? std::optional(UniqueName::withoutNumber(*url)) : std::nullopt;
}

Target destination(OperationKind kind, const BundleRecord& record, const PluginRoot& root,
                   const FileURL& trash) {
    // Moves to Unused or the Trash may take a numbered name on a conflict. Turning back on passes
    // false, since the bundle has to return under its exact name, and a taken name then fails the
    // move.
    const FileURL& url = record.url;
    const auto enabledName = [&] {
        return LegacyDisabled::enabledFileName(url.lastPathComponent(), record.format);
    };
    switch (kind) {
    case OperationKind::moveToUnused:
        switch (record.state) {
        case BundleState::active:
            return moveTo(url, root.unusedDestination(url), root, false, true);
        case BundleState::unused:
            return SkipReason::alreadyInUnused;
        case BundleState::legacyDisabled:
            // The bundle enters Unused under its enabled name, so turning it back on later takes
            // the same path as for other unused bundles.
            return moveTo(url, renamed(root.unusedDestination(url), enabledName()), root, false, true);
        }
        break;
    case OperationKind::turnBackOn:
        switch (record.state) {
        case BundleState::active:
            return SkipReason::alreadyOn;
        case BundleState::unused:
            // Drops the number that a conflict may have added on the way into Unused.
            return moveTo(url, withoutNumber(root.activeDestination(url)), root, false, false);
        case BundleState::legacyDisabled:
            // A legacy disabled bundle lies in its active folder already, so it is only renamed
            // there, for instance from "Synth.vst3.disabled" to "Synth.vst3".
            return moveTo(url, renamed(url, enabledName()), root, false, false);
        }
        break;
    case OperationKind::moveToTrash:
        return moveTo(url, trash.appending(url.lastPathComponent()), root, false, true);
    // An undo gets no destination from this function and falls through to the skip reason at the
    // end.
    case OperationKind::undo:
        break;
    }
    return SkipReason::notInPluginFolder;
}

Target destination(OperationKind kind, const DataItem& item, const PluginRoot& root, const FileURL& trash) {
    const FileURL& url = item.url;
    // Data items are judged only by whether they are in Unused; any other state counts as on.
    const bool inUnused = item.state == BundleState::unused;
    switch (kind) {
    case OperationKind::moveToUnused:
        return inUnused ? Target(SkipReason::alreadyInUnused)
                        : moveTo(url, root.unusedDestination(url), root, true, true);
    case OperationKind::turnBackOn:
        return inUnused ? moveTo(url, withoutNumber(root.activeDestination(url)), root, true, false)
                        : Target(SkipReason::alreadyOn);
    case OperationKind::moveToTrash:
        return moveTo(url, trash.appending(url.lastPathComponent()), root, true, true);
    case OperationKind::undo:
        break;
    }
    return SkipReason::notInPluginFolder;
}

/// The working state of one `plan` call.
struct Planning {
    OperationKind kind;
    // Held by reference, like the Trash folder, so a Planning must not outlive the plan call that
    // made it.
    const Inventory& inventory;
    const FileURL& trash;
    // Paths already decided, filled by chosen and then by attach, so that no path gets two moves.
    TextSet handled;
    std::vector<PlannedMove> pluginMoves;
    std::vector<PlannedMove> dataMoves;
    std::vector<SkippedFile> skipped;
    // The bundles behind pluginMoves, in the order chosen; attachData starts from them.
    std::vector<BundleRecord> movedRecords;

    void chosen(const FileURL& url) {
        // A path named twice is planned once, and the repeat leaves no skip entry.
        if (!handled.insert(url.path()).second) {
            return;
        }
        const InventoryItem* item = inventory.item(url);
        // One null root covers both cases: an item the inventory doesn't know and one that lies
        // outside the plug-in folders.
        const PluginRoot* root = item != nullptr ? inventory.root(url) : nullptr;
        if (root == nullptr) {
            skipped.push_back(SkippedFile{url, SkipReason::notInPluginFolder});
            return;
        }
        if (const DataItem* data = item->data()) {
            const Target target = destination(kind, *data, *root, trash);
            if (const auto* move = std::get_if<PlannedMove>(&target)) {
                dataMoves.push_back(*move);
            } else {
                skipped.push_back(SkippedFile{url, std::get<SkipReason>(target)});
            }
            return;
        }
        // Items with data have returned above, so the item must hold a bundle here and the pointer
        // can be dereferenced.
        const BundleRecord& record = *item->bundle();
        const Target target = destination(kind, record, *root, trash);
        if (const auto* move = std::get_if<PlannedMove>(&target)) {
            pluginMoves.push_back(*move);
            movedRecords.push_back(record);
        } else {
            skipped.push_back(SkippedFile{url, std::get<SkipReason>(target)});
        }
    }

    /// Attaches the data items of the moved bundles that go with them.
    void attachData() {
        // The set is completed before any item is attached, since a shared item may have an owner
        // that comes later in the list.
        TextSet movedPaths;
        for (const auto& record : movedRecords) {
            movedPaths.insert(record.url.path());
        }
        for (const auto& record : movedRecords) {
            for (const auto& item : inventory.dataItems(record)) {
                attach(item, movedPaths);
            }
        }
    }

    void attach(const DataItem& item, const TextSet& movedPaths) {
        // A data item that the user named was decided in chosen, whether it moves or stays. The
        // check also keeps an item shared by two moving bundles from being attached twice.
        if (handled.contains(item.url.path())) {
            return;
        }
        const auto& owners = inventory.owners(item);
        const auto moved = [&](const BundleRecord& owner) { return movedPaths.contains(owner.url.path()); };
        // Say bundles A and B share an item and only A moves. Turning A on brings the item along,
        // because one active owner needs it; moving A to Unused or the Trash leaves it, because B
        // still uses it.
        const bool joins = kind == OperationKind::turnBackOn
                               ? std::any_of(owners.begin(), owners.end(), moved)
                               : std::all_of(owners.begin(), owners.end(), moved);
        if (!joins) {
            return;
        }
        const PluginRoot* root = inventory.root(item.url);
        if (root == nullptr) {
            return;
        }
        Target target = destination(kind, item, *root, trash);
        auto* move = std::get_if<PlannedMove>(&target);
        // An item that is already where it should be is passed over without a skip entry, since
        // the user didn't name it.
        if (move == nullptr) {
            return;
        }
        // Only owners that move in this plan are listed. The runner looks for them among the
        // sources it has moved, where another owner would never appear.
        for (const auto& owner : owners) {
            if (moved(owner)) {
                move->requiredOwners.push_back(owner.url);
            }
        }
        // Mirrors the rule for joining: turning on needs one listed owner to have moved, the other
        // kinds need them all.
        move->requiresAll = kind != OperationKind::turnBackOn;
        handled.insert(item.url.path());
        dataMoves.push_back(std::move(*move));
    }
};

// Gives the moves an order that doesn't depend on the order of choosing; skipped files are not
// sorted.
void sortBySource(std::vector<PlannedMove>& moves) {
    std::stable_sort(moves.begin(), moves.end(), [](const PlannedMove& a, const PlannedMove& b) {
        return text::plainLess(a.source.path(), b.source.path());
    });
}

} // namespace

OperationPlan plan(OperationKind kind, const std::vector<FileURL>& files, const BatchOrigin& origin,
                   const Inventory& inventory, const FileURL& trash) {
    // The initializers follow the order of the fields, so a new field in Planning has to be
    // matched here.
    Planning planning{kind, inventory, trash, {}, {}, {}, {}, {}};
    for (const auto& url : files) {
        planning.chosen(url);
    }
    // Must follow the loop, because attachData relies on the finished movedRecords and handled.
    planning.attachData();
    sortBySource(planning.pluginMoves);
    sortBySource(planning.dataMoves);
    OperationPlan result{kind, origin, std::move(planning.pluginMoves), std::move(planning.skipped)};
    result.moves.insert(result.moves.end(), std::make_move_iterator(planning.dataMoves.begin()),
                        std::make_move_iterator(planning.dataMoves.end()));
    return result;
}

} // namespace td::OperationPlanner
