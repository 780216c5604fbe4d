/*
 * Derives a chip's label, strike and colours from a format's state; the strike follows `isOn`
 * alone, so a format that is off and has a warning is struck in the warning colour.
 */
#include "Tandrel/Theme/FormatChipLook.hpp"

namespace td {

FormatChipLook formatChipLook(PluginFormat format, std::optional<long long> count, bool isOn,
                              bool isWarning) {
    FormatChipLook look;
    look.label = std::string(rawValue(format));
    // A count of 0 is still written.
    if (count) {
        look.label += ' ' + std::to_string(*count);
    }
    look.struck = !isOn;
    if (isWarning) {
        look.text = ThemeColor::tdWarn;
        look.border = ThemeColor::tdWarn;
    } else if (isOn) {
        look.text = ThemeColor::tdInk;
        look.border = ThemeColor::tdInk;
    } else {
        look.text = ThemeColor::tdMute;
        look.border = ThemeColor::tdLine2;
    }
    return look;
}

} // namespace td
