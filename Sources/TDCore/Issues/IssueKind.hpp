#pragma once
// The kinds of issue among the installed plug-ins; the text value of a kind is its case name.

#include "TDCore/Records/EnumSet.hpp"
#include "TDCore/Records/RawValue.hpp"

#include <array>

namespace td {

enum class IssueKind {
    installedTwice,
    samePluginID,
    intelOnly,
    legacyDisabled,
    notAPlugin,
    orphanData,
    cameBack
};

template <>
struct RawValues<IssueKind> {
    static constexpr RawValueTable<IssueKind, 7> cases{{{IssueKind::installedTwice, "installedTwice"},
                                                        {IssueKind::samePluginID, "samePluginID"},
                                                        {IssueKind::intelOnly, "intelOnly"},
                                                        {IssueKind::legacyDisabled, "legacyDisabled"},
                                                        {IssueKind::notAPlugin, "notAPlugin"},
                                                        {IssueKind::orphanData, "orphanData"},
                                                        {IssueKind::cameBack, "cameBack"}}};
};

using IssueKindSet = EnumSet<IssueKind>;

/// The six kinds that a scan can yield: every kind but `cameBack`, in declaration order.
constexpr std::array<IssueKind, 6> issueKindsFromScan() noexcept {
    return {IssueKind::installedTwice, IssueKind::samePluginID, IssueKind::intelOnly,
            IssueKind::legacyDisabled, IssueKind::notAPlugin,   IssueKind::orphanData};
}

} // namespace td
