#pragma once
// What the installer confirmation sheet shows: the title with the number of installers, one row
// per file with its name, file name and size, the total and the folder, the note about checking,
// the space line when the folder's volume is too full, and whether "Download" is enabled.

#include "TDApp/Updates/InstallerConfirmation.hpp"

#include <optional>
#include <string>
#include <vector>

namespace td {

struct InstallerConfirmRow {
    std::string name;
    std::string fileName;
    /// The size as written, or "—" when the version list gives none.
    std::string size;
    friend bool operator==(const InstallerConfirmRow&, const InstallerConfirmRow&) = default;
};

struct InstallerConfirmContent {
    std::string title;
    std::vector<InstallerConfirmRow> rows;
    std::string total;
    std::string note;
    /// "Not enough space: …", only when the free space is known and short of what is needed.
    std::optional<std::string> spaceLine;
    bool downloadEnabled = true;
    friend bool operator==(const InstallerConfirmContent&, const InstallerConfirmContent&) = default;
};

InstallerConfirmContent describeInstallerConfirm(const InstallerConfirmation& confirmation);

} // namespace td
