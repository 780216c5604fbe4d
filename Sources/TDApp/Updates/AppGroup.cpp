/*
 * Copies the rows, sorts the copy by name once and deals each row into at most one list, so every
 * list inherits that order.
 */
#include "TDApp/Updates/AppGroup.hpp"

#include <algorithm>

namespace td::AppGroup {

Split split(const std::vector<AppUpdate>& rows, const SourceFilter& matches,
            const text::LocalizedStandardOrder& order) {
    std::vector<AppUpdate> sorted = rows;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](const AppUpdate& a, const AppUpdate& b) { return order(a.name, b.name); });
    Split result;
    for (auto& row : sorted) {
        // Tested first, so a superseded row lands here even when its state is updateAvailable.
        if (row.supersededBy || row.state == UpdateState::upToDate) {
            result.upToDate.push_back(std::move(row));
        } else if (row.state == UpdateState::updateAvailable) {
            if (matches(row.latest ? row.latest->source : std::nullopt)) {
                result.updates.push_back(std::move(row));
            }
        } else if (row.state != UpdateState::notInCatalog) {
            // Rows in state notInCatalog are dropped unless superseded.
            result.other.push_back(std::move(row));
        }
    }
    return result;
}

} // namespace td::AppGroup
