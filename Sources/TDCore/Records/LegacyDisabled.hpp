#pragma once
// Names of files turned off the old way, by appending ".disabled".

#include "TDCore/Records/PluginFormat.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace td::LegacyDisabled {

/// The name without ".disabled" when it is a disabled name of `format` ("Foo.VST3.Disabled" → "Foo.VST3").
std::optional<std::string> enabledFileName(std::string_view fileName, PluginFormat format);

} // namespace td::LegacyDisabled
