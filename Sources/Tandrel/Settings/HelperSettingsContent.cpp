/*
 * Turns the helper's state into ready texts and button states without touching a widget. The
 * status kind alone picks the first button's label and action together and decides whether the
 * test can run, while a missing installer changes only the status line. Error and test output are
 * passed on unchanged.
 */
#include "Tandrel/Settings/HelperSettingsContent.hpp"

#include "TDHelperKit/HelperConstants.hpp"
#include "Tandrel/Texts/Texts.hpp"

namespace td {

std::string helperStatusText(bool hasInstaller, const HelperStatus& status) {
    // Checked before the kind, so without an installer the status itself is not shown, not even
    // the daemon's text.
    if (!hasInstaller) {
        return texts::text("Not needed in the sandbox");
    }
    switch (status.kind()) {
    case HelperStatus::Case::notInstalled:
        return texts::text("Helper isn’t installed");
    case HelperStatus::Case::needsApproval:
        return texts::text("Helper needs approval in Login Items");
    case HelperStatus::Case::enabled:
        return texts::text("Helper is on");
    case HelperStatus::Case::outdated:
        return texts::text("Helper needs an update");
    case HelperStatus::Case::unavailable:
        break;
    }
    // The daemon's own words, as they came.
    return status.text();
}

HelperSettingsContent describeHelperSettings(const HelperSettingsInputs& inputs) {
    HelperSettingsContent content;
    content.status = helperStatusText(inputs.hasInstaller, inputs.status);
    const auto kind = inputs.status.kind();
    if (kind == HelperStatus::Case::needsApproval) {
        content.firstButton = texts::text("Open Login Items");
        content.firstAction = HelperButtonAction::openLoginItems;
    } else {
        // Not installed, outdated and unavailable all share "Allow…" and the install action.
        content.firstButton =
            texts::text(kind == HelperStatus::Case::enabled ? "Reinstall helper" : "Allow…");
        content.firstAction = HelperButtonAction::install;
    }
    content.testEnabled = kind == HelperStatus::Case::enabled;
    content.error = inputs.error;
    // Empty output stays unset, so the tab hides its label instead of showing a blank row.
    if (!inputs.testOutput.empty()) {
        content.output = inputs.testOutput;
    }
    content.versionNote =
        texts::text("The helper moves plugin files in folders that belong to the system. Version %@.",
                    {std::string(HelperConstants::protocolVersion)});
    return content;
}

} // namespace td
