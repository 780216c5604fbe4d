#pragma once
// What the confirmation sheet shows for a pending operation: its title and message, one row per
// destination folder, the notes, the file list, the warnings and the two buttons. A pure function
// of the operation's summary; the sheet's widgets only render it.

#include "TDApp/Operations/ConfirmationSummary.hpp"
#include "TDCore/Records/PluginFormat.hpp"
#include "Tandrel/Theme/ColoredText.hpp"
#include "Tandrel/Theme/ThemeColor.hpp"

#include <optional>
#include <string>
#include <vector>

namespace td {

/// One destination row: "3 VST3 files" and "→ ~/Library/…", in the summary's order.
struct ConfirmDestinationRow {
    PluginFormat format = PluginFormat::au;
    std::string files;
    std::string folder;
    friend bool operator==(const ConfirmDestinationRow&, const ConfirmDestinationRow&) = default;
};

/// A warning drawn in `tdWarn`, with the title of its button when it has one.
struct ConfirmWarning {
    std::string text;
    std::optional<std::string> actionTitle;
    friend bool operator==(const ConfirmWarning&, const ConfirmWarning&) = default;
};

struct ConfirmSheetContent {
    /// The number in the title and the confirm label: the plug-ins, or the data files when no
    /// plug-in moves.
    int shownCount = 0;
    std::string title;
    ColoredText message;
    /// Empty when nothing has a destination row.
    std::vector<ConfirmDestinationRow> destinations;
    std::optional<ColoredText> dataFileNote;
    std::optional<ColoredText> filterNote;
    std::optional<ColoredText> skippedNote;
    /// The label of the file list's disclosure; none when there are no names to list.
    std::optional<std::string> fileListLabel;
    /// The file names, one a line.
    std::string fileText;
    std::optional<ConfirmWarning> dawWarning;
    /// Its button starts the helper's installation.
    std::optional<ConfirmWarning> helperWarning;
    std::string cancelLabel;
    std::string confirmLabel;
    bool confirmEnabled = false;
};

ConfirmSheetContent describeConfirmSheet(const ConfirmationSummary& summary);

} // namespace td
