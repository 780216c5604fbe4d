/*
 * Names the filter's choices and tests releases against them; `passes` settles the case of no
 * release before it hands the source to `acceptsSource`.
 */
#include "Tandrel/UpdatesPages/SourceFilter.hpp"

#include "Tandrel/Texts/Texts.hpp"

namespace td {

std::string sourceFilterLabel(SourceFilter filter) {
    switch (filter) {
    case SourceFilter::all:
        return texts::text("All sources");
    case SourceFilter::vendor:
        return texts::text("Vendor sites");
    case SourceFilter::claude:
        return texts::text("Claude search");
    }
    return {};
}

bool acceptsSource(SourceFilter filter, std::optional<FeedSource> source) {
    switch (filter) {
    case SourceFilter::all:
        return true;
    case SourceFilter::vendor:
        // A release without a source fails here and under `claude`, because an empty optional
        // never equals a value.
        return source == FeedSource::adapter;
    case SourceFilter::claude:
        return source == FeedSource::claude;
    }
    return false;
}

bool passes(SourceFilter filter, const std::optional<LatestRelease>& latest) {
    return filter == SourceFilter::all || (latest && acceptsSource(filter, latest->source));
}

} // namespace td
