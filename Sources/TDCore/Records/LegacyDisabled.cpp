/*
 * Turns a disabled plug-in file name back into the enabled one, leaving the check of the ending to
 * stemOfDisabledFileName.
 */
#include "TDCore/Records/LegacyDisabled.hpp"

#include "TDPlatform/UnicodeText.hpp"

namespace td::LegacyDisabled {

std::optional<std::string> enabledFileName(std::string_view fileName, PluginFormat format) {
    if (!stemOfDisabledFileName(format, fileName)) {
        return std::nullopt;
    }
    constexpr std::size_t disabledSuffixLength = std::string_view(".disabled").size();
    // Cuts 9 characters only, so the bundle extension stays.
    return std::string(text::droppingLastScalars(fileName, disabledSuffixLength));
}

} // namespace td::LegacyDisabled
