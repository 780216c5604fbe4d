#pragma once
// The lists the updates page derives from the models' state, the search and the source filter:
// the updates shown and their brand groups, the applications of a kind, the skipped products a
// search finds, whether a search found nothing, and the notice about the version list. Computed
// afresh on every rebuild; nothing is cached.

#include "TDApp/Environment/SearchQuery.hpp"
#include "TDApp/Updates/BrandGroups.hpp"
#include "Tandrel/UpdatesPages/ReleaseNotesRequest.hpp"
#include "Tandrel/UpdatesPages/SourceFilter.hpp"
#include "Tandrel/UpdatesPages/UpdatesFacts.hpp"

#include <optional>
#include <string>
#include <vector>

namespace td {

class UpdatesPageState {
public:
    /// Reads `facts` and `query`, which must outlive the state.
    UpdatesPageState(const UpdatesFacts& facts, const SearchQuery& query, SourceFilter filter)
        : facts_(facts), query_(query), filter_(filter) {}

    const UpdatesFacts& facts() const noexcept { return facts_; }
    const SearchQuery& query() const noexcept { return query_; }
    SourceFilter filter() const noexcept { return filter_; }

    /// The inventory's brand of that identifier, else the report's vendor, else the key itself.
    std::string brandName(const std::string& key) const;
    /// The available product updates that pass the filter and match the search, in report order.
    std::vector<ProductUpdate> shown() const;
    /// `shown` grouped by brand, the groups in the order of their brand names.
    std::vector<BrandGroups::Group> groups() const;
    /// The report's applications of the kind, in any state, that match the search.
    std::vector<AppUpdate> apps(AppKind kind) const;
    /// During a search: the skipped products that match it, in report order, whatever the filter.
    std::vector<ProductUpdate> foundSkipped() const;
    /// A search is active and nothing matches it: no group, no skipped product, no application.
    bool nothingFound() const;
    /// The download problem, or the warning about a list older than two days; else none.
    std::optional<std::string> notice() const;

    /// Whether the search matches a row by its name or its brand's name.
    bool matches(const std::string& name, const std::string& vendorKey) const;

private:
    const UpdatesFacts& facts_;
    const SearchQuery& query_;
    SourceFilter filter_;
};

/// How release notes open: in the sheet for an https address with a host, else in the browser.
struct NotesOpening {
    /// For the sheet; none when the address goes to the browser.
    std::optional<ReleaseNotesRequest> sheet;
};
NotesOpening notesOpening(const URL& url, const std::string& name, const std::optional<std::string>& version);

} // namespace td
