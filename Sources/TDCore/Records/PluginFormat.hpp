#pragma once
// The five plug-in formats and the scope of a plug-in folder.

#include "TDCore/Records/RawValue.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace td {

enum class PluginFormat { au, vst, vst3, aax, clap };

template <>
struct RawValues<PluginFormat> {
    static constexpr RawValueTable<PluginFormat, 5> cases{{{PluginFormat::au, "AU"},
                                                           {PluginFormat::vst, "VST"},
                                                           {PluginFormat::vst3, "VST3"},
                                                           {PluginFormat::aax, "AAX"},
                                                           {PluginFormat::clap, "CLAP"}}};
};

/// The extension of the format's bundles ("component", "vst", "vst3", "aaxplugin", "clap").
std::string_view bundleExtension(PluginFormat format) noexcept;

/// Whether the scanner looks into subfolders of the format's plug-in folders (all but AU).
constexpr bool scansSubfolders(PluginFormat format) noexcept {
    return format != PluginFormat::au;
}

/// The file name without "." plus the bundle extension, keeping the name's case, when the
/// lower-cased name ends with that suffix.
std::optional<std::string> stemOfPluginFileName(PluginFormat format, std::string_view fileName);
/// The same for the suffix "." plus the bundle extension plus ".disabled".
std::optional<std::string> stemOfDisabledFileName(PluginFormat format, std::string_view fileName);

enum class RootScope { system, user };

template <>
struct RawValues<RootScope> {
    static constexpr RawValueTable<RootScope, 2> cases{
        {{RootScope::system, "system"}, {RootScope::user, "user"}}};
};

} // namespace td
