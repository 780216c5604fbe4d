#pragma once
// One issue found among the plug-in files: its kind and the files it concerns, in the finder's
// order. Its identifier is the key under which an ignored issue is stored.

#include "TDCore/Issues/IssueKind.hpp"
#include "TDPlatform/FileURL.hpp"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace td {

struct PluginIssue {
    IssueKind kind = IssueKind::installedTwice;
    std::vector<FileURL> files;

    /// The kind's text value and the path of each file, in order, joined with "|" (nothing escaped).
    std::string id() const;

    friend bool operator==(const PluginIssue&, const PluginIssue&) = default;
};

} // namespace td

template <>
struct std::hash<td::PluginIssue> {
    std::size_t operator()(const td::PluginIssue& issue) const noexcept;
};
