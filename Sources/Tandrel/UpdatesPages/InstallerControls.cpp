/*
 * Turns the facts of the updates page into what a row shows for its installer: the select box, the
 * "Download" button and the line under the row. An existing download takes precedence over an
 * offer, so the line then follows the download's state and the button has no request to give.
 * Without a download, button and line both rest on the request the facts offer for the identifier.
 * Nothing is kept between calls, so a change in the facts shows only when the functions are called
 * again.
 */
#include "Tandrel/UpdatesPages/InstallerControls.hpp"

#include "TDApp/Updates/UpdateText.hpp"
#include "Tandrel/Texts/Texts.hpp"

#include <algorithm>

namespace td {
namespace {

using Stage = InstallerLine::Stage;
using Action = InstallerLine::Action;

// Stage, color and action keep their defaults. An installer of unknown size shows its file name
// alone.
InstallerLine offered(const DownloadRequest& request) {
    InstallerLine line;
    line.text = request.installer.fileName;
    if (request.installer.size) {
        line.text += " \u00B7 " + UpdateText::size(*request.installer.size);
    }
    return line;
}

InstallerLine ofState(const DownloadState& state, const std::string& vendorName) {
    InstallerLine line;
    line.color = ThemeColor::tdInk2;
    if (state.isQueued()) {
        line.stage = Stage::queued;
        line.text = texts::text("Waiting to download…");
        line.action = Action::cancel;
    } else if (const auto* downloading = state.downloading()) {
        line.stage = Stage::downloading;
        line.text = UpdateText::downloading(downloading->received, downloading->total);
        // An unknown total gives an empty bar instead of none. A total of 0 is raised to 1 to
        // avoid dividing by zero: 30 of 120 bytes gives 0.25, 0 of 0 gives 0.
        line.progress = downloading->total
                            ? static_cast<double>(downloading->received) /
                                  static_cast<double>(std::max<std::int64_t>(*downloading->total, 1))
                            : 0.0;
        line.action = Action::cancel;
    } else if (state.isVerifying()) {
        line.stage = Stage::verifying;
        line.text = texts::text("Checking the signature…");
        line.busy = true;
    } else if (const auto* ready = state.ready()) {
        line.stage = Stage::ready;
        line.text = texts::text("Ready in Downloads");
        line.color = ThemeColor::tdInk;
        line.semibold = true;
        line.detail = ready->file.lastPathComponent();
        line.file = ready->file;
        line.action = Action::reveal;
    } else if (const auto* failed = state.failed()) {
        line.stage = Stage::failed;
        line.text = UpdateText::downloadFailure(failed->failure, vendorName);
        line.color = ThemeColor::tdBad;
        line.action = Action::retry;
    }
    // Queued and verifying differ here: the signature check sets no action, so its label stays
    // empty and it cannot be cancelled from the line.
    if (line.action) {
        switch (*line.action) {
        case Action::cancel:
            line.actionLabel = texts::text("Cancel");
            break;
        case Action::reveal:
            line.actionLabel = texts::text("Show in Finder");
            break;
        case Action::retry:
            line.actionLabel = texts::text("Try again");
            break;
        }
    }
    return line;
}

} // namespace

SelectBoxLook selectBox(const UpdatesFacts& facts, const std::string& id) {
    if (!facts.hasSelectColumn()) {
        return {};
    }
    // The column exists for the rows together, so a row without an installer still takes its width
    // and the names stay aligned.
    if (!facts.offersInstaller(id)) {
        return {SelectBox::placeholder, false};
    }
    return {SelectBox::checkbox, facts.selection.contains(id)};
}

std::optional<DownloadRequest> downloadButton(const UpdatesFacts& facts, const std::string& id) {
    // A failed or finished download also withdraws the button; after a failure, "Try again" on the
    // installer line takes its place.
    if (facts.download(id)) {
        return std::nullopt;
    }
    return facts.downloadRequest(id);
}

std::optional<InstallerLine> installerLine(const UpdatesFacts& facts, const std::string& id,
                                           const std::string& vendorName) {
    const DownloadState* const state = facts.download(id);
    const auto request = facts.downloadRequest(id);
    if (!state && !request) {
        return std::nullopt;
    }
    // Dereferencing the request is valid because the return above has ruled out that both are
    // absent.
    InstallerLine line = state ? ofState(*state, vendorName) : offered(*request);
    line.inset = facts.hasSelectColumn() ? installerLineInset : 0;
    return line;
}

} // namespace td
