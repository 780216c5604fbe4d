/*
 * Recognises plug-in file names by their ending and cuts it off; both stem functions build a
 * lower-case suffix from bundleExtension and share stemWithSuffix.
 */
#include "TDCore/Records/PluginFormat.hpp"

#include "TDPlatform/UnicodeText.hpp"

namespace td {
namespace {

std::optional<std::string> stemWithSuffix(std::string_view fileName, std::string_view suffix) {
    if (!text::lowercased(fileName).ends_with(suffix)) {
        return std::nullopt;
    }
    // The cut is counted in scalars, which equals suffix.size() because the suffixes are ASCII:
    // "Foo.VST3" loses 5 and leaves "Foo". A name that is nothing but the suffix gives an empty
    // stem, not nullopt.
    return std::string(text::droppingLastScalars(fileName, suffix.size()));
}

} // namespace

std::string_view bundleExtension(PluginFormat format) noexcept {
    switch (format) {
    case PluginFormat::au:
        return "component";
    case PluginFormat::vst:
        return "vst";
    case PluginFormat::vst3:
        return "vst3";
    case PluginFormat::aax:
        return "aaxplugin";
    case PluginFormat::clap:
        return "clap";
    }
    // Reached only by a value that is none of the enumerators.
    return {};
}

std::optional<std::string> stemOfPluginFileName(PluginFormat format, std::string_view fileName) {
    std::string suffix = ".";
    suffix.append(bundleExtension(format));
    return stemWithSuffix(fileName, suffix);
}

std::optional<std::string> stemOfDisabledFileName(PluginFormat format, std::string_view fileName) {
    std::string suffix = ".";
    suffix.append(bundleExtension(format));
    suffix.append(".disabled");
    return stemWithSuffix(fileName, suffix);
}

} // namespace td
