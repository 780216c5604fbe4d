#pragma once
// The outcome of a run or a retry: the batch, how many moves succeeded, and each move that did not.

#include "TDCore/Moving/MoveFailure.hpp"
#include "TDPlatform/FileURL.hpp"

#include <string>
#include <vector>

namespace td {

/// One move that did not succeed: the item that was to move and why it did not.
struct FailedMove {
    FileURL source;
    MoveFailure failure;

    friend bool operator==(const FailedMove&, const FailedMove&) = default;
};

struct BatchResult {
    /// Empty when beginning the batch failed.
    std::string batchID;
    int doneCount = 0;
    /// In the order the moves were processed.
    std::vector<FailedMove> failed;

    friend bool operator==(const BatchResult&, const BatchResult&) = default;
};

} // namespace td
