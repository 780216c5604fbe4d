#pragma once
// The installed music applications of one kind on the updates page: the applications with an
// update as full rows, then those up to date and those without a found version or skipped, each
// folded into one line until the user opens it (a search opens them all).

#include "TDApp/Installers/DownloadRequest.hpp"
#include "TDApp/Updates/UpdateRows.hpp"
#include "Tandrel/UpdatesPages/InstallerControls.hpp"
#include "Tandrel/UpdatesPages/UpdateRowParts.hpp"
#include "Tandrel/UpdatesPages/UpdatesPageState.hpp"

#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace td {

struct AppRowView {
    AppUpdate app;
    SelectBoxLook select;
    /// The bundle's path under the name, when two or more copies of the application are installed.
    std::optional<std::string> path;
    VersionText version;
    std::vector<RowLine> state;
    std::optional<OpenButton> open;
    /// "Stop skipping", the only further button of a skipped application.
    bool offersStopSkipping = false;
    /// "Skip this version", for an update that no newer installed major supersedes.
    bool offersSkip = false;
    std::optional<NotesLink> notes;
    std::optional<LinkButton> link;
    std::optional<DownloadRequest> download;
    std::optional<InstallerLine> installer;

    friend bool operator==(const AppRowView&, const AppRowView&) = default;
};

/// A folded sub-list: "3 up to date"; clicking it adds `key` to the page's opened lists.
struct FoldedApps {
    std::string label;
    std::string key;
    friend bool operator==(const FoldedApps&, const FoldedApps&) = default;
};

struct AppGroupView {
    AppKind kind = AppKind::daw;
    std::string title;
    /// "2 updates"; none without updates.
    std::optional<std::string> note;
    /// The update rows, then each sub-list as its rows or as its folded line.
    std::vector<std::variant<AppRowView, FoldedApps>> items;

    friend bool operator==(const AppGroupView&, const AppGroupView&) = default;
};

/// None when no application of the kind matches the search. `expanded` holds the keys of the
/// sub-lists the user opened.
std::optional<AppGroupView> appsGroup(const UpdatesPageState& state, AppKind kind, const std::string& title,
                                      const std::set<std::string>& expanded);
AppRowView appRow(const UpdatesPageState& state, const AppUpdate& app, int copies);
/// Whether a download link leads to the platform's app store: the "macappstore" scheme, or the
/// store's web host.
bool isAppStore(const URL& url);

/// The web host of the platform's app-store pages.
inline constexpr const char* appStoreHost = "apps.apple.com";

} // namespace td
