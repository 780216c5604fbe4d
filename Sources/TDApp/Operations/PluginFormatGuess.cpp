/*
 * Tells a format from the spelling of a path and never looks at the disk. The last component's
 * extension is tried first, without its ".disabled" suffix; only if that gives nothing are the
 * path's components compared with known folder names, from the innermost outwards. Both steps work
 * on lower-cased text, so the constants they compare with must be lower case too.
 */
#include "TDApp/Operations/PluginFormatGuess.hpp"

#include "TDCore/Records/RawValue.hpp"
#include "TDPlatform/FileURL.hpp"
#include "TDPlatform/UnicodeText.hpp"

#include <array>
#include <string>
#include <utility>

namespace td::pluginFormat {
namespace {

constexpr std::string_view disabledSuffix = ".disabled";
constexpr std::string_view unusedMarker = " (unused)";

// "plug-ins" can be a parent of the other folders. That does no harm because the walk starts at
// the deep end: in "/Plug-Ins/Components/Synth" it meets "components" first and answers AU.
constexpr std::array<std::pair<std::string_view, PluginFormat>, 5> folderFormats{{
    {"components", PluginFormat::au},
    {"vst", PluginFormat::vst},
    {"vst3", PluginFormat::vst3},
    {"clap", PluginFormat::clap},
    {"plug-ins", PluginFormat::aax},
}};

std::optional<PluginFormat> byExtension(const std::string& lastComponent) {
    std::string name = text::lowercased(lastComponent);
    // A switched-off bundle keeps its real extension in front of the suffix: "Synth.vst3.disabled"
    // becomes "synth.vst3".
    if (name.ends_with(disabledSuffix)) {
        name.resize(name.size() - disabledSuffix.size());
    }
    const std::string_view extension = extensionOf(name);
    for (const PluginFormat format : allCases<PluginFormat>()) {
        if (extension == bundleExtension(format)) {
            return format;
        }
    }
    // Reached only after no format matched exactly, so a longer extension that merely begins with
    // AAX's cannot override an exact match.
    if (extension.starts_with(bundleExtension(PluginFormat::aax))) {
        return PluginFormat::aax;
    }
    return std::nullopt;
}

std::string withoutUnusedMarker(std::string name) {
    // After an erase the rest has moved left, so the search goes on from the same position. "vst3
    // (unused)" becomes "vst3".
    for (auto at = name.find(unusedMarker); at != std::string::npos; at = name.find(unusedMarker, at)) {
        name.erase(at, unusedMarker.size());
    }
    return name;
}

std::optional<PluginFormat> byFolder(std::string_view path) {
    std::size_t end = path.size();
    while (end > 0) {
        // `end` is above 0 here, so `end - 1` cannot wrap. A trailing slash yields an empty name,
        // which matches no folder.
        const std::size_t slash = path.rfind('/', end - 1);
        const std::size_t start = slash == std::string_view::npos ? 0 : slash + 1;
        const std::string name = withoutUnusedMarker(text::lowercased(path.substr(start, end - start)));
        for (const auto& [folder, format] : folderFormats) {
            if (name == folder) {
                return format;
            }
        }
        if (slash == std::string_view::npos) {
            break;
        }
        end = slash;
    }
    return std::nullopt;
}

} // namespace

PluginFormat guess(std::string_view path) {
    if (const auto format = byExtension(FileURL(path).lastPathComponent())) {
        return *format;
    }
    return byFolder(path).value_or(PluginFormat::vst3);
}

} // namespace td::pluginFormat
