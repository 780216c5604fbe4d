#pragma once
// What the issues page shows, worked out from the library model's issue lists, the inventory, the
// search and the page's own expansion flags: the empty panel, or the groups of issues in their
// fixed order with their rows, fixes and ignore buttons, and the section of ignored issues.

#include "TDApp/Environment/SearchQuery.hpp"
#include "TDCore/Catalog/Inventory.hpp"
#include "TDCore/Issues/IssueKind.hpp"
#include "TDCore/Issues/PluginIssue.hpp"
#include "TDCore/Records/PluginFormat.hpp"
#include "TDPlatform/Calendar.hpp"
#include "TDPlatform/FileURL.hpp"
#include "TDStore/ScanRow.hpp"
#include "Tandrel/Theme/ThemeColor.hpp"

#include <array>
#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace td {

/// The order of the groups on the page.
inline constexpr std::array<IssueKind, 7> issueGroupOrder{
    IssueKind::cameBack,       IssueKind::installedTwice, IssueKind::samePluginID, IssueKind::intelOnly,
    IssueKind::legacyDisabled, IssueKind::notAPlugin,     IssueKind::orphanData};

/// How many issues a collapsed-to-its-start group lists before its "show all" row.
inline constexpr std::size_t issuesShownPerGroup = 5;

/// The group heading of a kind ("Installed twice", ...).
std::string issueGroupTitle(IssueKind kind);
/// The one-sentence explanation under a group's heading.
std::string issueGroupExplanation(IssueKind kind);

/// The page's own state, kept across rebuilds.
struct IssuesViewState {
    /// The groups the user has expanded.
    std::set<IssueKind> open{IssueKind::cameBack, IssueKind::installedTwice, IssueKind::intelOnly};
    /// The groups whose full list the user asked for.
    std::set<IssueKind> showAll{};
    /// Whether the ignored section is expanded; never reset by the page.
    bool showIgnored = false;
};

/// What the page reads of the library model, and the home folder paths are shortened by.
struct IssuesInputs {
    std::vector<PluginIssue> issues{};
    std::vector<PluginIssue> ignored{};
    std::optional<ScanRow> lastScan{};
    /// Null before the first scan.
    const Inventory* inventory = nullptr;
    /// False while a scan or a batch runs.
    bool canScan = true;
    FileURL home{};
};

/// One line of an issue's file list: the place and version, then a marker in its own colour.
struct IssueFileLine {
    std::string text{};
    /// " older", " same version" or empty.
    std::string marker{};
    ThemeColor markerColor = ThemeColor::tdMute;
    /// The file's full path.
    std::string toolTip{};

    friend bool operator==(const IssueFileLine&, const IssueFileLine&) = default;
};

struct IssuesPageRow {
    PluginIssue issue{};
    std::string name{};
    /// The first file's format; none when it has no bundle record.
    std::optional<PluginFormat> format{};
    std::vector<IssueFileLine> files{};
    /// The fix button's text; none without an inventory.
    std::optional<std::string> fixLabel{};
    std::string ignoreLabel{};

    friend bool operator==(const IssuesPageRow&, const IssuesPageRow&) = default;
};

struct IssuesPageGroup {
    IssueKind kind = IssueKind::installedTwice;
    std::string title{};
    std::string count{};
    bool expanded = false;
    /// "−" when expanded, "+" when collapsed.
    std::string sign{};
    /// The sign is drawn transparent and the header ignores clicks while a search is active.
    bool headerActive = true;
    std::string explanation{};
    std::vector<IssuesPageRow> rows{};
    /// "N more" when some issues are not listed; empty otherwise.
    std::string hiddenText{};
    /// "Fix all N" and its tooltip; empty while a search is active or without an inventory.
    std::string fixAllLabel{};
    std::string fixAllToolTip{};

    friend bool operator==(const IssuesPageGroup&, const IssuesPageGroup&) = default;
};

struct IgnoredIssueRow {
    PluginIssue issue{};
    std::string groupTitle{};
    std::string name{};

    friend bool operator==(const IgnoredIssueRow&, const IgnoredIssueRow&) = default;
};

struct IssuesPageDescription {
    /// The empty panel in place of the list.
    bool isEmptyPanel = false;
    /// "Nothing needs attention." with the last scan when there is one.
    std::string emptyText{};
    bool scanEnabled = true;
    /// Empty panel: "Show ignored (N)" when issues are ignored, else empty.
    std::string showIgnoredButton{};

    /// List form, nothing to list and no search: the empty text and "Scan again".
    bool showsEmptyNotice = false;
    /// List form, a search that matches nothing: the notice's title; empty otherwise.
    std::string noResultsTitle{};
    /// "N files in M groups. ..."; empty without groups.
    std::string summary{};
    std::vector<IssuesPageGroup> groups{};
    /// The ignored section, shown when `ignoredRows` is not empty.
    std::string ignoredLabel{};
    bool ignoredExpanded = false;
    std::vector<IgnoredIssueRow> ignoredRows{};

    friend bool operator==(const IssuesPageDescription&, const IssuesPageDescription&) = default;
};

/// The name shown for a file: its product's name (after its brand's unless the brand is the
/// unknown one), else its file name.
std::string issueFileName(const FileURL& url, const Inventory* inventory);

/// The page for the inputs, the search and the view state; times in `calendar`.
IssuesPageDescription describeIssuesPage(const IssuesInputs& inputs, const SearchQuery& query,
                                         const IssuesViewState& state, const Calendar& calendar);

} // namespace td
