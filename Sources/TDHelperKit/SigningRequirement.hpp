#pragma once
// Builds the code-signing requirement text that one side of the helper connection demands of
// the other.

#include <optional>
#include <string>
#include <string_view>

namespace td::SigningRequirement {

/// `identifier "<identifier>"`, followed, when a developer team is given, by
/// ` and anchor apple generic and certificate leaf[subject.OU] = "<team>"`.
std::string make(std::string_view identifier, const std::optional<std::string>& teamID);

} // namespace td::SigningRequirement
