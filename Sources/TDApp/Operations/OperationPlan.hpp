#pragma once
// What one operation will do: its kind and origin, the moves in the order the runner makes them,
// and the files it leaves alone in the order the caller named them.

#include "TDApp/Operations/BatchOrigin.hpp"
#include "TDApp/Operations/OperationKind.hpp"
#include "TDApp/Operations/PlannedMove.hpp"
#include "TDApp/Operations/SkippedFile.hpp"

#include <vector>

namespace td {

struct OperationPlan {
    OperationKind kind = OperationKind::moveToUnused;
    BatchOrigin origin;
    std::vector<PlannedMove> moves;
    std::vector<SkippedFile> skipped;

    friend bool operator==(const OperationPlan&, const OperationPlan&) = default;
};

} // namespace td
