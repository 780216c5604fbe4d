#pragma once
// A prepared operation that waits for the user's confirmation: its plan and what the
// confirmation sheet shows about it. Each preparation gets a new identifier.
#include "TDApp/Operations/ConfirmationSummary.hpp"
#include "TDApp/Operations/OperationPlan.hpp"

#include <string>

namespace td {

struct PendingOperation {
    std::string id;
    OperationPlan plan;
    ConfirmationSummary summary;
};

} // namespace td
