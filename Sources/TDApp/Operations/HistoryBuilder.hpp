#pragma once
// Turns the journal's batches and their operations into the lines of the History page.

#include "TDApp/Operations/HistoryEntry.hpp"
#include "TDApp/Operations/OperationKind.hpp"
#include "TDStore/BatchRow.hpp"
#include "TDStore/OperationRow.hpp"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace td::HistoryBuilder {

/// One entry per batch, in the order of `batches`; `operations` holds each batch's operations
/// by batch id, in journal order.
std::vector<HistoryEntry> entries(const std::vector<BatchRow>& batches,
                                  const std::map<std::string, std::vector<OperationRow>>& operations);

/// The stored kind text read back; `moveToUnused` when it names no kind.
OperationKind storedKind(std::string_view text);

} // namespace td::HistoryBuilder
