#pragma once
// The three installer controls of an update row, keyed by the row's request identifier (a product
// identifier, or "app|" and an application key): the select box at the row's left edge, the
// "Download" button among its actions, and the line under the row that follows a download from the
// file offered through waiting, downloading and the signature check to ready or failed.

#include "TDApp/Installers/DownloadRequest.hpp"
#include "TDPlatform/FileURL.hpp"
#include "Tandrel/Theme/ThemeColor.hpp"
#include "Tandrel/UpdatesPages/UpdatesFacts.hpp"

#include <optional>
#include <string>

namespace td {

/// The row's select column.
enum class SelectBox {
    /// No row has a select column: nothing is offered and nothing was downloaded.
    none,
    /// A 16-px column holding nothing visible.
    placeholder,
    checkbox,
};

struct SelectBoxLook {
    SelectBox kind = SelectBox::none;
    bool checked = false;
    friend bool operator==(const SelectBoxLook&, const SelectBoxLook&) = default;
};

/// The select column's width, and the installer line's inset when rows have the column: the column
/// and the row's spacing, so that the line starts under the name.
inline constexpr int selectColumnWidth = 16;
inline constexpr int installerLineInset = 28;

struct InstallerLine {
    enum class Stage { offered, queued, downloading, verifying, ready, failed };
    enum class Action { cancel, reveal, retry };

    Stage stage = Stage::offered;
    /// 28 px while rows have the select column, else 0.
    int inset = 0;
    /// The first text: the file name and size, the state's sentence, or the failure.
    std::string text;
    ThemeColor color = ThemeColor::tdMute;
    bool semibold = false;
    /// The finished file's name after "Ready in Downloads", in `tdMute`.
    std::optional<std::string> detail;
    /// A determinate bar 120 px wide, from 0 to 1, while downloading.
    std::optional<double> progress;
    /// An indeterminate indicator, during the signature check.
    bool busy = false;
    std::optional<Action> action;
    std::string actionLabel;
    /// The finished file, for "Show in Finder".
    std::optional<FileURL> file;

    friend bool operator==(const InstallerLine&, const InstallerLine&) = default;
};

SelectBoxLook selectBox(const UpdatesFacts& facts, const std::string& id);
/// The request "Download" asks to confirm: only while no download of `id` exists and an installer
/// is offered for it.
std::optional<DownloadRequest> downloadButton(const UpdatesFacts& facts, const std::string& id);
/// None when neither a download nor an installer exists for `id`. `vendorName` names the vendor in
/// the text of an installer signed by another team.
std::optional<InstallerLine> installerLine(const UpdatesFacts& facts, const std::string& id,
                                           const std::string& vendorName);

} // namespace td
