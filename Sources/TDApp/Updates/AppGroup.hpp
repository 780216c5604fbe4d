#pragma once
// The application rows of one kind split into the three lists the updates page shows: updates,
// up to date (superseded copies included), and the others.

#include "TDApp/Updates/UpdateRows.hpp"
#include "TDPlatform/UnicodeText.hpp"
#include "TDUpdates/VersionList/FeedSource.hpp"

#include <functional>
#include <optional>
#include <vector>

namespace td::AppGroup {

struct Split {
    std::vector<AppUpdate> updates;
    std::vector<AppUpdate> upToDate;
    std::vector<AppUpdate> other;

    friend bool operator==(const Split&, const Split&) = default;
};

/// Whether an update found by this kind of source (none for a hand-set version) is listed.
using SourceFilter = std::function<bool(std::optional<FeedSource>)>;

/// The rows sorted by name in the file manager's order, then: not superseded updates that
/// `matches` accepts; superseded or up-to-date rows; not superseded skipped, not-found and
/// unreadable rows. An update that `matches` refuses is in none of the lists.
Split split(const std::vector<AppUpdate>& rows, const SourceFilter& matches,
            const text::LocalizedStandardOrder& order = text::LocalizedStandardOrder());

} // namespace td::AppGroup
