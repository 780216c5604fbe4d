#pragma once
// What a file operation does: move to Unused, turn back on, move to the Trash, or undo a batch.
// The text value (the case name) is what the journal's batch row stores.

#include "TDCore/Records/RawValue.hpp"

namespace td {

enum class OperationKind { moveToUnused, turnBackOn, moveToTrash, undo };

template <>
struct RawValues<OperationKind> {
    static constexpr RawValueTable<OperationKind, 4> cases{{{OperationKind::moveToUnused, "moveToUnused"},
                                                            {OperationKind::turnBackOn, "turnBackOn"},
                                                            {OperationKind::moveToTrash, "moveToTrash"},
                                                            {OperationKind::undo, "undo"}}};
};

} // namespace td
