#pragma once
// What the release-notes sheet shows around its web view: the heading and host, the progress
// indicator, the layer above the web view and the label of the button that switches between the
// excerpt and the page. A pure function of the target and the loading state.

#include "Tandrel/UpdatesPages/ReleaseNotesLoad.hpp"
#include "Tandrel/UpdatesPages/ReleaseNotesTarget.hpp"

#include <optional>
#include <string>

namespace td {

/// What covers the web view: nothing (the page shows), the failure notice, the loading notice or
/// the excerpt as text.
enum class ReleaseNotesLayer { none, failure, loading, text };

struct ReleaseNotesSheetContent {
    std::string title;
    /// The host of the notes page without "www.", or of the page shown once it has left that site.
    std::string host;
    bool showsProgress = false;
    ReleaseNotesLayer layer = ReleaseNotesLayer::loading;
    /// "Show Text" or "Show Page" while there is an excerpt; none otherwise.
    std::optional<std::string> toggleLabel;
};

/// The load's state, as far as the sheet's frame shows it.
struct ReleaseNotesLoadState {
    ReleaseNotesPhase phase = ReleaseNotesPhase::loading();
    bool pagePreferred = false;
    bool isLoading = true;
    bool failed = false;
    std::optional<QUrl> shown;

    static ReleaseNotesLoadState of(const ReleaseNotesLoad& load);
};

ReleaseNotesSheetContent describeReleaseNotesSheet(const ReleaseNotesTarget& target,
                                                   const ReleaseNotesLoadState& state);

} // namespace td
