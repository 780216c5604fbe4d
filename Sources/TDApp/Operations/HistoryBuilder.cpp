/*
 * Folds each batch's operation rows into one entry in a single pass, finding the rows by batch id.
 * An origin that raises a DecodingError and a kind text that names no kind fall back to defaults,
 * so such a batch still gets its line.
 */
#include "TDApp/Operations/HistoryBuilder.hpp"

#include "TDCore/Records/DecodingError.hpp"

namespace td::HistoryBuilder {
namespace {

BatchOrigin storedOrigin(const std::string& text) {
    try {
        return BatchOrigin::fromJSON(text);
    } catch (const DecodingError&) {
        return BatchOrigin::selection();
    }
}

HistoryEntry entry(const BatchRow& batch, const std::vector<OperationRow>& operations) {
    HistoryEntry out;
    out.id = batch.id;
    out.date = batch.createdAt;
    out.kind = storedKind(batch.kind);
    out.origin = storedOrigin(batch.origin);
    for (const auto& operation : operations) {
        out.paths.push_back(operation.source);
        if (operation.status == OperationStatus::failed) {
            ++out.failedCount;
        }
        // Only done rows reach the counts below, so revertedCount can't exceed doneCount and
        // canUndo turns false once each done row is reverted. Rows in other states have still
        // added their path.
        if (operation.status != OperationStatus::done) {
            continue;
        }
        ++out.doneCount;
        out.revertedCount += operation.revertedBy ? 1 : 0;
        out.bytes += operation.bytes.value_or(0);
    }
    return out;
}

} // namespace

OperationKind storedKind(std::string_view text) {
    return fromRawValue<OperationKind>(text).value_or(OperationKind::moveToUnused);
}

std::vector<HistoryEntry> entries(const std::vector<BatchRow>& batches,
                                  const std::map<std::string, std::vector<OperationRow>>& operations) {
    // Static, so that a batch without rows can bind to a lasting empty vector; its entry then has
    // zero counts and no paths.
    static const std::vector<OperationRow> none;
    std::vector<HistoryEntry> out;
    out.reserve(batches.size());
    for (const auto& batch : batches) {
        const auto found = operations.find(batch.id);
        out.push_back(entry(batch, found != operations.end() ? found->second : none));
    }
    return out;
}

} // namespace td::HistoryBuilder
