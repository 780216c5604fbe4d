#pragma once
// The updates page's three settings as texts in the settings store: how often the version list is
// downloaded, the answer to the sharing question, and the folded brands.

#include "TDApp/Updates/UpdateFrequency.hpp"

#include <optional>
#include <set>
#include <string>

namespace td::UpdatesSettings {

/// "daily", "weekly" or "manually"; none or any other text is daily.
UpdateFrequency frequency(const std::optional<std::string>& stored);
std::string text(UpdateFrequency frequency);

/// None while unanswered; exactly "true" is true, any other text false.
std::optional<bool> sharing(const std::optional<std::string>& stored);
std::optional<std::string> text(std::optional<bool> sharing);

/// The names between line feeds, empty ones dropped.
std::set<std::string> brands(const std::optional<std::string>& stored);
/// The names in plain text order joined with line feeds; none for no names.
std::optional<std::string> text(const std::set<std::string>& brands);

} // namespace td::UpdatesSettings
