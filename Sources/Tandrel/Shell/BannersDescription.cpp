/*
 * Works out the banner rows as plain values, without creating widgets or keeping state.
 * describeBanners checks each condition in display order and appends the row made by a small
 * helper for it. Because rows compare by value, the caller can tell whether anything visible has
 * changed. The writability flags that decide the helper row are matched to roots by position, in
 * the order rootParents gives.
 */
#include "Tandrel/Shell/BannersDescription.hpp"

#include "TDApp/Environment/AppLocation.hpp"
#include "Tandrel/Texts/Texts.hpp"

#include <algorithm>

namespace td {
namespace {

BannerRow movingRow() {
    BannerRow row;
    row.kind = BannerRow::Kind::moving;
    row.text = texts::text("Moving files…");
    row.color = ThemeColor::tdInk2;
    return row;
}

// The text is left empty on purpose: the symbol is shown instead, and the word goes into the
// tooltip.
BannerButton closeButton() {
    return {BannerAction::dismissResult, {}, "xmark", texts::text("Close")};
}

// Three files done and two failed give "3 moved, 2 couldn’t be moved" in the warning colour, with
// two extra buttons and two failure lines. Without failures the colour stays unset, and reasonText
// is not called. The close button comes last in both cases, which the row's layout relies on.
BannerRow resultRow(const BatchResult& result, const ReasonText& reasonText) {
    BannerRow row;
    row.kind = BannerRow::Kind::result;
    row.batchID = result.batchID;
    if (result.failed.empty()) {
        row.text = texts::text("^[%lld file](inflect: true) moved", {result.doneCount});
    } else {
        row.text =
            texts::text("%lld moved, %lld couldn’t be moved", {result.doneCount, result.failed.size()});
        row.color = ThemeColor::tdBad;
        row.buttons.push_back({BannerAction::showDetails, texts::text("Show details"), {}, {}});
        row.buttons.push_back({BannerAction::retryFailed, texts::text("Try again"), {}, {}});
        for (const FailedMove& move : result.failed) {
            // Only the last path component is kept, so two failed files with the same name in
            // different folders give lines with the same name.
            row.failures.push_back({move.source.lastPathComponent(), reasonText(move.failure)});
        }
    }
    row.buttons.push_back(closeButton());
    return row;
}

BannerRow rescanRow() {
    BannerRow row;
    row.kind = BannerRow::Kind::rescan;
    row.text = texts::text("Updating the list…");
    row.color = ThemeColor::tdMute;
    return row;
}

BannerRow message(std::string text, ThemeColor color) {
    BannerRow row;
    row.kind = BannerRow::Kind::message;
    row.text = std::move(text);
    row.color = color;
    return row;
}

BannerRow helperRow(const HelperStatus& status) {
    BannerRow row;
    row.kind = BannerRow::Kind::helper;
    row.text = texts::text("Allow moving plugin files");
    row.explanation =
        texts::text("Plugin folders in /Library belong to the system. The helper moves files there for you.");
    if (status.kind() == HelperStatus::Case::needsApproval) {
        row.buttons.push_back({BannerAction::openApprovalSettings, texts::text("Open Login Items"), {}, {}});
    } else {
        // Any status other than needsApproval ends up here; describeBanners does not ask for this
        // row when the helper is enabled.
        row.buttons.push_back({BannerAction::installHelper, texts::text("Allow…"), {}, {}});
    }
    return row;
}

std::string unreadableText(const FileURL& folder) {
    // The path stands between two separate texts, so the space at the end of the first one is part
    // of its key.
    return texts::text("Couldn’t read ") + folder.path() +
           texts::text(". Plugins in this folder aren’t shown.");
}

} // namespace

// Roots that share a parent give that folder more than once. The repeats stay, so that position i
// belongs to root i.
std::vector<FileURL> rootParents(const std::vector<PluginRoot>& roots) {
    std::vector<FileURL> parents;
    parents.reserve(roots.size());
    for (const PluginRoot& root : roots) {
        parents.push_back(root.url.parent());
    }
    return parents;
}

bool needsHelper(bool hasInstaller, const HelperStatus& status,
                 const std::vector<bool>& rootParentsWritable) {
    if (!hasInstaller || status.kind() == HelperStatus::Case::enabled) {
        return false;
    }
    // One false entry is enough: {true, false} asks for the helper, while {true, true} and an
    // empty list do not.
    return std::ranges::any_of(rootParentsWritable, [](bool writable) { return !writable; });
}

std::vector<BannerRow> describeBanners(const BannerInputs& inputs, const ReasonText& reasonText) {
    std::vector<BannerRow> rows;
    // A running move takes precedence: the previous result stays hidden until the move ends, and
    // the rescan row is left out too.
    if (inputs.isRunning) {
        rows.push_back(movingRow());
    } else if (inputs.lastResult) {
        rows.push_back(resultRow(*inputs.lastResult, reasonText));
    }
    // During the first scan there is no inventory yet, so there is no list to update and no row.
    if (inputs.isScanning && inputs.inventory && !inputs.isRunning) {
        rows.push_back(rescanRow());
    }
    if (inputs.hasInstaller && AppLocation::needsMoveToApplications(inputs.executablePath)) {
        rows.push_back(
            message(texts::text("Move Tandrel to Applications to get updates."), ThemeColor::tdWarn));
    }
    if (needsHelper(inputs.hasInstaller, inputs.helperStatus, inputs.rootParentsWritable)) {
        rows.push_back(helperRow(inputs.helperStatus));
    }
    if (inputs.inventory) {
        for (const FileURL& folder : inputs.inventory->scan().unreadableFolders) {
            rows.push_back(message(unreadableText(folder), ThemeColor::tdWarn));
        }
    }
    return rows;
}

} // namespace td
