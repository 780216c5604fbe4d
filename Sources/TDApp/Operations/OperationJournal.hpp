#pragma once
// The journal writes and reads that the operation runner and journal recovery make. The library
// database implements it (`StoreJournal`); tests put a journal in front that fails or stops on
// demand. Every operation may throw the database's error.

#include "TDStore/OperationRow.hpp"
#include "TDStore/OperationStatus.hpp"
#include "TDStore/Timestamp.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace td {

class OperationJournal {
public:
    virtual ~OperationJournal() = default;

    /// Begins a batch; returns its identifier.
    virtual std::string beginBatch(const std::string& kind, const std::string& origin, Timestamp at) = 0;
    /// Records a move as intent before it is made; returns the operation's id.
    virtual std::int64_t recordIntent(const std::string& batch, std::int64_t seq, const std::string& source,
                                      const std::string& destination, bool isData,
                                      std::optional<std::int64_t> bytes,
                                      std::optional<std::int64_t> reverts) = 0;
    /// Points the operation at a new destination and sets it back to intent.
    virtual void retarget(std::int64_t id, const std::string& destination) = 0;
    /// Marks the operation done; with `reverting`, also that operation as undone by it, or neither.
    virtual void markDone(std::int64_t id, const std::string& finalDestination,
                          std::optional<std::int64_t> reverting) = 0;
    virtual void markFailed(std::int64_t id, const std::string& code,
                            const std::optional<std::string>& detail) = 0;
    /// Records that operation `id` was undone by operation `by`.
    virtual void markReverted(std::int64_t id, std::int64_t by) = 0;
    /// The batch's operations in plan order, then insertion order.
    virtual std::vector<OperationRow> operations(const std::string& batch) = 0;
    /// The operations in one state, oldest first.
    virtual std::vector<OperationRow> operations(OperationStatus status) = 0;

protected:
    OperationJournal() = default;
    OperationJournal(const OperationJournal&) = default;
    OperationJournal& operator=(const OperationJournal&) = default;
};

} // namespace td
