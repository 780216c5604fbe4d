#pragma once
// One journalled move of a batch, with its result, its failure and the undo links.

#include "TDStore/OperationStatus.hpp"
#include "TDStore/Timestamp.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace td {

struct OperationRow {
    std::int64_t id = 0;
    std::string batchID;
    /// The move's position in its plan.
    std::int64_t seq = 0;
    std::string source;
    std::string destination;
    /// Where the item really went, once done.
    std::optional<std::string> finalDestination;
    OperationStatus status = OperationStatus::failed;
    /// A move failure's code.
    std::optional<std::string> failureCode;
    std::optional<std::string> failureDetail;
    bool isData = false;
    std::optional<std::int64_t> bytes;
    /// The operation this one undoes.
    std::optional<std::int64_t> reverts;
    /// The operation that undid this one.
    std::optional<std::int64_t> revertedBy;
    /// The time of the row's last change, from the store's clock.
    Timestamp updatedAt;

    friend bool operator==(const OperationRow&, const OperationRow&) = default;
};

} // namespace td
