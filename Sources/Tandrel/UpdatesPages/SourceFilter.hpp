#pragma once
// The updates page's choice of which kind of source an update must have been found by: any, the
// vendors' own sites, or the AI web search. A version set by hand, or found by no source, passes
// only "All sources".

#include "TDApp/Updates/LatestRelease.hpp"
#include "TDUpdates/VersionList/FeedSource.hpp"

#include <array>
#include <optional>
#include <string>

namespace td {

enum class SourceFilter { all, vendor, claude };

/// The picker's segments, in order.
inline constexpr std::array<SourceFilter, 3> sourceFilters{SourceFilter::all, SourceFilter::vendor,
                                                           SourceFilter::claude};

/// "All sources", "Vendor sites", "Claude search".
std::string sourceFilterLabel(SourceFilter filter);

/// Whether a release found by `source` (none for a hand-set version) passes the filter.
bool acceptsSource(SourceFilter filter, std::optional<FeedSource> source);
/// Whether an update with this latest release passes; none passes only `all`.
bool passes(SourceFilter filter, const std::optional<LatestRelease>& latest);

} // namespace td
