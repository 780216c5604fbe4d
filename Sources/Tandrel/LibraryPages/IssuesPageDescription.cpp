/*
 * Works out the whole text and structure of the issues page from plain inputs, without touching
 * widgets. The issues are filtered by the search, gathered by kind in a fixed order and turned
 * into groups, whose rows take names, versions and fixes from the inventory; ignored issues pass
 * through the same filter into their own list. The inventory may be null, in which case names fall
 * back to file names and the fixes are left out. An active search overrides the view state by
 * opening everything it matches.
 */
#include "Tandrel/LibraryPages/IssuesPageDescription.hpp"

#include "TDApp/Library/IssueFixes.hpp"
#include "TDCore/Catalog/VendorResolver.hpp"
#include "TDCore/Records/Version.hpp"
#include "TDPlatform/UserAccount.hpp"
#include "Tandrel/Texts/Texts.hpp"

#include <algorithm>

namespace td {
namespace {

// A label without a case here gives an empty string. That is not the same as no fix: issueRow
// would still set the optional, and the page would show a button without text.
std::string fixLabelText(FixLabel label) {
    switch (label) {
    case FixLabel::moveOlderCopyToTrash:
        return texts::text("Move older copy to Trash");
    case FixLabel::keepSystemCopyOnly:
        return texts::text("Keep system copy only");
    case FixLabel::moveOlderCopyToUnused:
        return texts::text("Move older copy to Unused");
    case FixLabel::moveToUnused:
        return texts::text("Move to Unused");
    case FixLabel::moveToTrash:
        return texts::text("Move to Trash");
    case FixLabel::moveToUnusedAgain:
        return texts::text("Move to Unused again");
    }
    return {};
}

std::string ignoreLabelText(IssueKind kind) {
    return ignoreLabelOf(kind) == IgnoreLabel::keepBoth ? texts::text("Keep both") : texts::text("Ignore");
}

// Null covers three situations alike: no inventory yet, no item at this address, and an item that
// is not a bundle. Callers treat all of them as "nothing known about this file".
const BundleRecord* recordAt(const FileURL& url, const Inventory* inventory) {
    if (inventory == nullptr) {
        return nullptr;
    }
    const InventoryItem* item = inventory->item(url);
    return item != nullptr ? item->bundle() : nullptr;
}

bool found(const PluginIssue& issue, const SearchQuery& query, const Inventory* inventory) {
    if (query.isEmpty()) {
        return true;
    }
    // An issue can be found by the catalogue name of any of its files as well as by the name on
    // disk. For a file without a record both are the same string, which is harmless here.
    std::vector<std::string> fields;
    for (const FileURL& file : issue.files) {
        fields.push_back(issueFileName(file, inventory));
    }
    for (const FileURL& file : issue.files) {
        fields.push_back(file.lastPathComponent());
    }
    return query.matches(fields);
}

std::vector<PluginIssue> matching(const std::vector<PluginIssue>& issues, const SearchQuery& query,
                                  const Inventory* inventory) {
    std::vector<PluginIssue> out;
    std::copy_if(issues.begin(), issues.end(), std::back_inserter(out),
                 [&](const PluginIssue& issue) { return found(issue, query, inventory); });
    return out;
}

// The separator belongs to the suffix, so a file without a readable version gets no dangling dot.
// A display text of "2.1" becomes " · 2.1" after the file name.
std::string versionSuffix(const BundleRecord* record) {
    if (record == nullptr || !record->rawVersion) {
        return {};
    }
    const auto display = Version::display(*record->rawVersion);
    return display ? " · " + *display : std::string();
}

std::optional<Version> versionOf(const BundleRecord* record) {
    return record != nullptr ? record->version() : std::nullopt;
}

/// How a later file's version compares with the issue's first file: " older" when lower,
/// " same version" when equal, nothing when higher or when either version cannot be read.
void mark(IssueFileLine& line, std::size_t index, const PluginIssue& issue, const Inventory* inventory) {
    if (index == 0 || issue.files.size() < 2) {
        return;
    }
    const auto first = versionOf(recordAt(issue.files.front(), inventory));
    const auto own = versionOf(recordAt(issue.files[index], inventory));
    if (!first || !own) {
        return;
    }
    // With a first file at version 2.0, a later file at 1.5 is marked older, one at 2.0 gets the
    // same version mark, and one at 2.1 stays unmarked.
    if (*own < *first) {
        line.marker = texts::text(" older");
        line.markerColor = ThemeColor::tdWarn;
    } else if (*own == *first) {
        line.marker = texts::text(" same version");
        line.markerColor = ThemeColor::tdMute;
    }
}

// An issue without files counts as sharing a folder, since the predicate, and with it the call to
// front(), is never reached.
bool filesShareAFolder(const PluginIssue& issue) {
    return std::all_of(issue.files.begin(), issue.files.end(),
                       [&](const FileURL& file) { return file.parent() == issue.files.front().parent(); });
}

std::vector<IssueFileLine> fileLines(const PluginIssue& issue, const Inventory* inventory,
                                     const FileURL& home) {
    // Shows whichever part tells the files apart. Copies in two different folders are listed by
    // folder, with the home folder shortened; files in one folder, or a single file, are listed by
    // name.
    const bool showFolders = issue.files.size() >= 2 && !filesShareAFolder(issue);
    std::vector<IssueFileLine> lines;
    for (std::size_t index = 0; index < issue.files.size(); ++index) {
        const FileURL& file = issue.files[index];
        const std::string place = showFolders ? userAccount::abbreviatingWithTilde(file.parent().path(), home)
                                              : file.lastPathComponent();
        IssueFileLine line;
        line.text = place + versionSuffix(recordAt(file, inventory));
        line.toolTip = file.path();
        mark(line, index, issue, inventory);
        lines.push_back(std::move(line));
    }
    return lines;
}

// Counts entries, not distinct files: a file that appears in two of the issues is counted twice.
std::size_t fileCount(const std::vector<PluginIssue>& issues) {
    std::size_t count = 0;
    for (const PluginIssue& issue : issues) {
        count += issue.files.size();
    }
    return count;
}

std::string countText(IssueKind kind, const std::vector<PluginIssue>& issues) {
    // These kinds describe one plug-in spread over several files, so issues are counted instead of
    // files. Two such issues with two files each read as 2 plugins here, yet add 4 to the page's
    // file total.
    if (kind == IssueKind::installedTwice || kind == IssueKind::samePluginID) {
        return texts::text("^[%lld plugin](inflect: true)", {issues.size()});
    }
    return texts::text("^[%lld file](inflect: true)", {fileCount(issues)});
}

std::string emptyText(const std::optional<ScanRow>& lastScan, const Calendar& calendar) {
    if (!lastScan) {
        return texts::text("Nothing needs attention.");
    }
    // The stored time may have a finer unit than the calendar's, and such a conversion is not
    // implicit, so it is cast; any remainder is dropped.
    const auto at = std::chrono::time_point_cast<Calendar::Time::duration>(lastScan->at);
    return texts::text("Nothing needs attention. ^[%lld file](inflect: true) checked today at %@.",
                       {lastScan->files, calendar.shortTime(at)});
}

// The issue must have at least one file, because the name and the format both come from the first
// one. That is also the file the version marks compare against.
IssuesPageRow issueRow(const PluginIssue& issue, const IssuesInputs& inputs) {
    const BundleRecord* first = recordAt(issue.files.front(), inputs.inventory);
    IssuesPageRow row;
    row.issue = issue;
    row.name = issueFileName(issue.files.front(), inputs.inventory);
    row.files = fileLines(issue, inputs.inventory, inputs.home);
    row.ignoreLabel = ignoreLabelText(issue.kind);
    if (first != nullptr) {
        row.format = first->format;
    }
    if (inputs.inventory != nullptr) {
        // The button text is the label of the fix worked out for this issue against the current
        // inventory, so it can differ between rows of one group.
        row.fixLabel = fixLabelText(IssueFixes::fix(issue, *inputs.inventory).label);
    }
    return row;
}

// Expects the issues already filtered by kind and search, so the count in the header is the number
// of matches while a search is active.
IssuesPageGroup group(IssueKind kind, const std::vector<PluginIssue>& issues, const IssuesInputs& inputs,
                      const SearchQuery& query, const IssuesViewState& state) {
    const bool searching = !query.isEmpty();
    IssuesPageGroup out;
    out.kind = kind;
    out.title = issueGroupTitle(kind);
    out.count = countText(kind, issues);
    out.expanded = searching || state.open.contains(kind);
    out.headerActive = !searching;
    // The open sign is the true minus character, not a hyphen.
    out.sign = out.expanded ? "\u2212" : "+";
    if (!out.expanded) {
        return out;
    }
    out.explanation = issueGroupExplanation(kind);
    // Both a search and an earlier "Show all" lift the limit. Otherwise a group with three issues
    // more than the limit lists the first ones up to the limit and reports "3 more"; a group
    // exactly at the limit hides nothing.
    const bool showsAll = searching || state.showAll.contains(kind) || issues.size() <= issuesShownPerGroup;
    const std::size_t shown = showsAll ? issues.size() : issuesShownPerGroup;
    for (std::size_t index = 0; index < shown; ++index) {
        out.rows.push_back(issueRow(issues[index], inputs));
    }
    if (shown < issues.size()) {
        out.hiddenText = texts::text("%lld more", {issues.size() - shown});
    }
    // A search leaves only part of the group in this list, while the page passes nothing but the
    // kind when the button is pressed, so the button is offered only when the list is the whole
    // group. Its number includes the rows hidden behind "Show all".
    if (!searching && inputs.inventory != nullptr) {
        out.fixAllLabel = texts::text("Fix all %lld", {issues.size()});
        out.fixAllToolTip = fixLabelText(IssueFixes::fixAll(issues, *inputs.inventory).label);
    }
    return out;
}

} // namespace

// Serves both the group headers and the kind column of the ignored rows, so a change of wording
// shows in both places.
std::string issueGroupTitle(IssueKind kind) {
    switch (kind) {
    case IssueKind::installedTwice:
        return texts::text("Installed twice");
    case IssueKind::samePluginID:
        return texts::text("Same plugin ID in two files");
    case IssueKind::intelOnly:
        return texts::text("Intel only");
    case IssueKind::legacyDisabled:
        return texts::text("Turned off the old way");
    case IssueKind::notAPlugin:
        return texts::text("Not a plugin");
    case IssueKind::orphanData:
        return texts::text("Without its main plugin");
    case IssueKind::cameBack:
        return texts::text("Came back after an update");
    }
    return {};
}

std::string issueGroupExplanation(IssueKind kind) {
    switch (kind) {
    case IssueKind::installedTwice:
        return texts::text("Two files of the same plugin and format. Often an old version left behind after "
                           "the file was renamed. A DAW may load the older copy.");
    case IssueKind::samePluginID:
        return texts::text(
            "Two different files tell DAWs they are the same plugin. A DAW loads only one of them.");
    case IssueKind::intelOnly:
        return texts::text("These files don’t load in a DAW running natively on Apple silicon.");
    case IssueKind::legacyDisabled:
        return texts::text(
            "Files renamed to “.disabled”. Moving them to Unused keeps them off and lets you turn "
            "them back on here.");
    case IssueKind::notAPlugin:
        return texts::text("No name, no Info.plist or no program inside.");
    case IssueKind::orphanData:
        return texts::text("Data files left behind after their plugin was removed.");
    case IssueKind::cameBack:
        return texts::text(
            "An installer put these files back after you moved them. Move them to Unused again to "
            "keep them off.");
    }
    return {};
}

// Walks the whole catalogue until a bundle has this address, once for each file in a search, so
// the cost grows with issues times bundles. The record check comes first to avoid that walk for
// files that are not bundles, and it also guarantees that the inventory is not null inside.
std::string issueFileName(const FileURL& url, const Inventory* inventory) {
    if (recordAt(url, inventory) != nullptr) {
        for (const Brand& brand : inventory->catalog().brands) {
            for (const Product& product : brand.products) {
                for (const BundleRecord& bundle : product.bundles) {
                    if (bundle.url == url) {
                        // A product "Echo" of brand "Acme" is named "Acme Echo"; under the unknown
                        // brand it is just "Echo", so the placeholder's name doesn't appear.
                        return brand.id == VendorResolver::unknown ? product.name
                                                                   : brand.name + " " + product.name;
                    }
                }
            }
        }
    }
    return url.lastPathComponent();
}

IssuesPageDescription describeIssuesPage(const IssuesInputs& inputs, const SearchQuery& query,
                                         const IssuesViewState& state, const Calendar& calendar) {
    IssuesPageDescription page;
    page.emptyText = emptyText(inputs.lastScan, calendar);
    page.scanEnabled = inputs.canScan;
    // The query is not consulted, so the panel stays up during a search when there are no issues
    // at all. Once ignored issues are being shown, the list is used instead, because only the list
    // has a place for them.
    if (inputs.issues.empty() && !state.showIgnored) {
        page.isEmptyPanel = true;
        if (!inputs.ignored.empty()) {
            page.showIgnoredButton = texts::text("Show ignored (%lld)", {inputs.ignored.size()});
        }
        return page;
    }

    std::size_t files = 0;
    // The order of this list is the order on the page, and a kind missing from it would not be
    // shown at all.
    for (const IssueKind kind : issueGroupOrder) {
        std::vector<PluginIssue> issues;
        for (const PluginIssue& issue : inputs.issues) {
            if (issue.kind == kind && found(issue, query, inputs.inventory)) {
                issues.push_back(issue);
            }
        }
        if (!issues.empty()) {
            files += fileCount(issues);
            page.groups.push_back(group(kind, issues, inputs, query, state));
        }
    }
    const std::vector<PluginIssue> ignored = matching(inputs.ignored, query, inputs.inventory);

    // With no search, having no groups means there are no issues, so the notice appears above the
    // ignored ones. With a search, "no match" is reported only if the ignored issues have no match
    // either.
    if (page.groups.empty()) {
        if (query.isEmpty()) {
            page.showsEmptyNotice = true;
        } else if (ignored.empty()) {
            page.noResultsTitle = texts::text("No issues match “%@”", {query.text()});
        }
    } else {
        // The totals cover closed groups and hidden rows too. Two issues of two files each in one
        // group and three single files in another give 7 files in 2 groups.
        page.summary = texts::text("^[%lld file](inflect: true) in ^[%lld group](inflect: true). Nothing "
                                   "changes until you choose a fix.",
                                   {files, page.groups.size()});
    }

    if (!ignored.empty()) {
        page.ignoredLabel = texts::text("Show ignored (%lld)", {ignored.size()});
        // A search opens the section so that its matches are visible, without changing the stored
        // choice, which applies again once the search is cleared.
        page.ignoredExpanded = state.showIgnored || !query.isEmpty();
        for (const PluginIssue& issue : ignored) {
            page.ignoredRows.push_back(
                {issue, issueGroupTitle(issue.kind), issueFileName(issue.files.front(), inputs.inventory)});
        }
    }
    return page;
}

} // namespace td
