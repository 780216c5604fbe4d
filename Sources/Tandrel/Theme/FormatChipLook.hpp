#pragma once
// What a plug-in format chip shows: its label, whether it is struck through, and the colours of
// its text and border, decided from the format's state in a list or a table row.

#include "TDCore/Records/PluginFormat.hpp"
#include "Tandrel/Theme/ThemeColor.hpp"

#include <optional>
#include <string>

namespace td {

struct FormatChipLook {
    std::string label;
    bool struck = false;
    ThemeColor text = ThemeColor::tdInk;
    ThemeColor border = ThemeColor::tdInk;

    friend bool operator==(const FormatChipLook&, const FormatChipLook&) = default;
};

/// The format's text value, followed by a space and the count when there is one; struck when the
/// format is off; `tdWarn` for a warning whatever `isOn`, else `tdInk` when on, else a `tdMute`
/// text in a `tdLine2` border.
FormatChipLook formatChipLook(PluginFormat format, std::optional<long long> count, bool isOn, bool isWarning);

} // namespace td
