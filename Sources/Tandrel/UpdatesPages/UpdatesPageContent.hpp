#pragma once
// The whole updates page as plain values: which of its three states it is in (no version list
// yet, everything up to date, or the list), the panel's texts, and the list's header, subtitle,
// sharing question, nothing-found block, application groups, plug-in groups, "Not checked"
// section or found skipped versions, and footer, in the order they are shown.

#include "Tandrel/UpdatesPages/AppUpdateGroups.hpp"
#include "Tandrel/UpdatesPages/NotCheckedSection.hpp"
#include "Tandrel/UpdatesPages/PluginUpdateGroups.hpp"
#include "Tandrel/UpdatesPages/UpdatesPageState.hpp"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace td {

/// What the page keeps while it is on screen; leaving the page starts again from these values.
struct UpdatesViewState {
    SourceFilter filter = SourceFilter::all;
    /// The keys of the application sub-lists the user opened.
    std::set<std::string> expanded;
    bool showList = false;
    bool showNotChecked = false;
};

enum class UpdatesPageMode {
    /// No version list has been loaded yet.
    noList,
    /// No update is available and the sharing question is not waiting.
    upToDate,
    list,
};

/// The no-list and up-to-date panels.
struct UpdatesPanel {
    /// "The version list hasn’t been downloaded yet." (in `tdInk2`), or "Everything is up to date".
    std::string message;
    bool headline = false;
    /// "Versions checked today at 9:41." in `tdInk2`.
    std::optional<std::string> checked;
    /// The notice in `tdWarn`.
    std::optional<std::string> notice;
};

struct UpdatesPageContent {
    UpdatesPageMode mode = UpdatesPageMode::noList;
    /// The check button shows the progress line instead.
    bool isDownloading = false;
    UpdatesPanel panel;

    // The list, in order.
    SourceFilter filter = SourceFilter::all;
    /// "Download installers (2)", while installers are ticked.
    std::optional<std::string> downloadInstallers;
    std::string summary;
    std::optional<std::string> notice;
    std::optional<ConsentView> consent;
    /// The title and hint of the nothing-found block.
    std::optional<std::string> nothingFound;
    std::string nothingFoundHint;
    std::vector<AppGroupView> appGroups;
    /// "3 updates" over the plug-in groups; none without groups.
    std::optional<std::string> pluginsNote;
    std::vector<PluginGroupView> pluginGroups;
    /// Only while no search is active.
    std::optional<NotCheckedView> notChecked;
    /// During a search: the matching skipped versions.
    std::vector<SkippedRowView> foundSkipped;
    std::vector<std::string> footer;
};

UpdatesPageContent describeUpdatesPage(const UpdatesFacts& facts, const SearchQuery& query,
                                       const UpdatesViewState& view);

} // namespace td
