#pragma once
// One line of the History page, built from a journal batch and its operations: counts, bytes
// moved and paths, and what the page derives from them (names, formats, search texts, undo).

#include "TDApp/Operations/BatchOrigin.hpp"
#include "TDApp/Operations/OperationKind.hpp"
#include "TDCore/Records/PluginFormat.hpp"
#include "TDStore/Timestamp.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace td {

/// The wording of the undo action.
enum class UndoLabel { undo, putBack };

struct HistoryEntry {
    /// The batch id.
    std::string id;
    Timestamp date;
    OperationKind kind = OperationKind::moveToUnused;
    BatchOrigin origin;
    int doneCount = 0;
    int failedCount = 0;
    /// Done operations that have been undone.
    int revertedCount = 0;
    /// The sizes of the done operations that have one.
    std::int64_t bytes = 0;
    /// The source of every operation, whatever its status, in journal order.
    std::vector<std::string> paths;

    bool canUndo() const noexcept { return revertedCount < doneCount; }
    UndoLabel undoLabel() const noexcept {
        return kind == OperationKind::moveToTrash ? UndoLabel::putBack : UndoLabel::undo;
    }
    /// The plug-in names of the paths without ".disabled", conflict numbers and extensions, each once.
    std::vector<std::string> pluginNames() const;
    /// The formats whose bundle extension one of the paths has, in format order.
    std::vector<PluginFormat> formats() const;
    /// The plug-in names, then the brand and format texts of the origin.
    std::vector<std::string> searchFields() const;

    friend bool operator==(const HistoryEntry&, const HistoryEntry&) = default;
};

} // namespace td
