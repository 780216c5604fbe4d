#pragma once
// Turns an issue, or a group of issues of one kind, into the file operation that fixes it.
// Pure: reads only the inventory it is given.

#include "TDApp/Library/IssueFix.hpp"
#include "TDCore/Catalog/Inventory.hpp"
#include "TDCore/Issues/PluginIssue.hpp"

#include <vector>

namespace td::IssueFixes {

/// The fix of one issue.
IssueFix fix(const PluginIssue& issue, const Inventory& inventory);

/// One fix for a group: the first fix's kind, every fix's files in order, and the group's label.
IssueFix fixAll(const std::vector<PluginIssue>& issues, const Inventory& inventory);

} // namespace td::IssueFixes
