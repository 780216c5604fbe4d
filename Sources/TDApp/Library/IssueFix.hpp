#pragma once
// The fix of a plug-in issue: the file operation that the issues page offers for it, and the
// wordings of its fix and ignore buttons.

#include "TDApp/Operations/OperationKind.hpp"
#include "TDCore/Issues/IssueKind.hpp"
#include "TDPlatform/FileURL.hpp"

#include <vector>

namespace td {

/// The wording of a fix button.
enum class FixLabel {
    moveOlderCopyToTrash,
    keepSystemCopyOnly,
    moveOlderCopyToUnused,
    moveToUnused,
    moveToTrash,
    moveToUnusedAgain
};

/// The wording of an ignore button.
enum class IgnoreLabel { keepBoth, ignore };

/// The ignore button's wording for an issue of `kind`: "keep both" where two files claim one thing.
constexpr IgnoreLabel ignoreLabelOf(IssueKind kind) noexcept {
    return kind == IssueKind::installedTwice || kind == IssueKind::samePluginID ? IgnoreLabel::keepBoth
                                                                                : IgnoreLabel::ignore;
}

struct IssueFix {
    OperationKind kind = OperationKind::moveToUnused;
    std::vector<FileURL> files;
    FixLabel label = FixLabel::moveToUnused;

    friend bool operator==(const IssueFix&, const IssueFix&) = default;
};

} // namespace td
