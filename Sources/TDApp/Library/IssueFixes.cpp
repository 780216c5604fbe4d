/*
 * Chooses a file operation, the files it takes and a button label from an issue's kind. Most of
 * the choice is a plain switch in fix(); copies installed twice also need the inventory, to
 * compare versions and folders. fixAll() calls fix() for each issue and joins the files into one
 * operation. The order of an issue's files matters, because the first one is the copy that stays
 * when the older ones go.
 */
#include "TDApp/Library/IssueFixes.hpp"

#include <algorithm>
#include <optional>
#include <string>

namespace td::IssueFixes {
namespace {

std::vector<FileURL> allButFirst(const std::vector<FileURL>& files) {
    // Stepping past the begin of an empty vector would be undefined.
    if (files.empty()) {
        return {};
    }
    return {files.begin() + 1, files.end()};
}

/// The version text that two copies compare by: parsed and written back, so "v1.2" and "1.2"
/// agree; empty without a version that parses.
std::string comparableVersion(const BundleRecord& record) {
    const auto version = record.version();
    return version ? version->description() : std::string();
}

/// The known bundles among the issue's files, in order; none when any file is no known bundle.
std::optional<std::vector<const BundleRecord*>> bundlesOf(const PluginIssue& issue,
                                                          const Inventory& inventory) {
    std::vector<const BundleRecord*> bundles;
    for (const FileURL& file : issue.files) {
        const InventoryItem* item = inventory.item(file);
        const BundleRecord* record = item != nullptr ? item->bundle() : nullptr;
        if (record == nullptr) {
            return std::nullopt;
        }
        bundles.push_back(record);
    }
    return bundles;
}

/// Copies of one version in both a system and a user folder: the user's copies go, the system
/// copy stays. Otherwise every copy but the newest (the first) goes.
IssueFix installedTwiceFix(const PluginIssue& issue, const Inventory& inventory) {
    // The fallback for every doubtful case: with copies 2.0, 1.9 and 1.8 in that order, the last
    // two go.
    const IssueFix olderCopies{OperationKind::moveToTrash, allButFirst(issue.files),
                               FixLabel::moveOlderCopyToTrash};
    const auto bundles = bundlesOf(issue, inventory);
    if (!bundles || bundles->empty()) {
        return olderCopies;
    }
    // Copies without a version that parses all give empty text, so they count as the same version
    // among themselves.
    const std::string version = comparableVersion(*bundles->front());
    const bool sameVersion = std::all_of(bundles->begin(), bundles->end(), [&](const BundleRecord* record) {
        return comparableVersion(*record) == version;
    });
    const auto inScope = [&](RootScope scope) {
        return std::any_of(bundles->begin(), bundles->end(),
                           [&](const BundleRecord* record) { return record->scope == scope; });
    };
    // A system copy 1.2 and a user copy v1.2 pass this test, and the user copy goes. With 1.3 and
    // 1.2, or with both copies in one scope, the older-copies fix applies.
    if (!sameVersion || !inScope(RootScope::system) || !inScope(RootScope::user)) {
        return olderCopies;
    }
    IssueFix fix{OperationKind::moveToTrash, {}, FixLabel::keepSystemCopyOnly};
    for (const BundleRecord* record : *bundles) {
        if (record->scope == RootScope::user) {
            fix.files.push_back(record->url);
        }
    }
    return fix;
}

} // namespace

IssueFix fix(const PluginIssue& issue, const Inventory& inventory) {
    switch (issue.kind) {
    case IssueKind::installedTwice:
        return installedTwiceFix(issue, inventory);
    case IssueKind::samePluginID:
        return {OperationKind::moveToUnused, allButFirst(issue.files), FixLabel::moveOlderCopyToUnused};
    case IssueKind::intelOnly:
    case IssueKind::legacyDisabled:
    case IssueKind::orphanData:
        return {OperationKind::moveToUnused, issue.files, FixLabel::moveToUnused};
    case IssueKind::notAPlugin:
        return {OperationKind::moveToTrash, issue.files, FixLabel::moveToTrash};
    case IssueKind::cameBack:
        return {OperationKind::moveToUnused, issue.files, FixLabel::moveToUnusedAgain};
    }
    // Reached only by a value outside the listed cases; it keeps the function from ending without
    // a result.
    return {OperationKind::moveToUnused, issue.files, FixLabel::moveToUnused};
}

IssueFix fixAll(const std::vector<PluginIssue>& issues, const Inventory& inventory) {
    if (issues.empty()) {
        return {OperationKind::moveToUnused, {}, FixLabel::moveToUnused};
    }
    // The first issue sets the operation kind for all files, so the issues must share one kind.
    IssueFix group = fix(issues.front(), inventory);
    for (auto issue = issues.begin() + 1; issue != issues.end(); ++issue) {
        const IssueFix single = fix(*issue, inventory);
        group.files.insert(group.files.end(), single.files.begin(), single.files.end());
    }
    // Fixes within such a group can carry different labels, one keeping the system copy and the
    // next moving an older copy. Both move files to the Trash, so the general wording replaces
    // whichever came first.
    if (issues.front().kind == IssueKind::installedTwice) {
        group.label = FixLabel::moveOlderCopyToTrash;
    }
    return group;
}

} // namespace td::IssueFixes
