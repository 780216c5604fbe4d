#pragma once
// The plug-in format of a path told from the path alone: the bundle extension of its name, else
// the plug-in folder it lies in, else VST3. Used for moves rebuilt from the journal.

#include "TDCore/Records/PluginFormat.hpp"

#include <string_view>

namespace td::pluginFormat {

PluginFormat guess(std::string_view path);

} // namespace td::pluginFormat
