#pragma once
// What the banners above the library pages show, worked out from the library model's state: the
// moving row or the last result, the rescan row, the notice to move the application, the request
// to allow the helper and one notice per plug-in folder the scan could not read, in this order.

#include "TDApp/Operations/BatchResult.hpp"
#include "TDCore/Catalog/Inventory.hpp"
#include "TDCore/Moving/MoveFailure.hpp"
#include "TDCore/Scanning/PluginRoot.hpp"
#include "TDHelperKit/HelperStatus.hpp"
#include "TDPlatform/FileURL.hpp"
#include "Tandrel/Theme/ThemeColor.hpp"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace td {

/// The sentence shown for a failed move.
using ReasonText = std::function<std::string(const MoveFailure&)>;

/// What a banner's button does.
enum class BannerAction { showDetails, retryFailed, dismissResult, installHelper, openApprovalSettings };

struct BannerButton {
    BannerAction action = BannerAction::dismissResult;
    /// Empty for a button that shows only its symbol.
    std::string text;
    /// The system symbol of a button without text; empty otherwise.
    std::string symbol;
    std::string toolTip;

    friend bool operator==(const BannerButton&, const BannerButton&) = default;
};

/// One line pair of the failed moves' details: the file's name and why it was not moved.
struct FailedMoveLine {
    std::string name;
    std::string reason;

    friend bool operator==(const FailedMoveLine&, const FailedMoveLine&) = default;
};

struct BannerRow {
    enum class Kind { moving, result, rescan, message, helper };

    Kind kind = Kind::message;
    /// The row's text; the helper banner's title.
    std::string text;
    /// None for the default text colour.
    std::optional<ThemeColor> color;
    /// The helper banner's explanation under its title; empty for the other rows.
    std::string explanation;
    /// In the order they stand in the row.
    std::vector<BannerButton> buttons;
    /// The failed moves of a result row, in the result's order.
    std::vector<FailedMoveLine> failures;
    /// The batch a result row retries; empty for the other rows.
    std::string batchID;

    friend bool operator==(const BannerRow&, const BannerRow&) = default;
};

/// The library model's state that the banners read.
struct BannerInputs {
    bool isRunning = false;
    std::optional<BatchResult> lastResult;
    bool isScanning = false;
    /// Null before the first scan.
    const Inventory* inventory = nullptr;
    /// False exactly in a sandbox.
    bool hasInstaller = false;
    HelperStatus helperStatus = HelperStatus::notInstalled();
    /// The running application's executable.
    std::string executablePath;
    /// Whether the current user may write in the parent of each plug-in root (`rootParents`), in
    /// the roots' order. A root without an entry, not judged yet, counts as writable.
    std::vector<bool> rootParentsWritable;
};

/// The folders whose writability decides the helper banner: each root's parent, in root order.
std::vector<FileURL> rootParents(const std::vector<PluginRoot>& roots);

/// Whether the helper banner is shown: an installer exists, the helper is not enabled and some
/// root's parent is not writable.
bool needsHelper(bool hasInstaller, const HelperStatus& status, const std::vector<bool>& rootParentsWritable);

/// The rows, top to bottom.
std::vector<BannerRow> describeBanners(const BannerInputs& inputs, const ReasonText& reasonText);

} // namespace td
