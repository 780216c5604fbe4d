#pragma once
// What the "Helper" tab of the settings window shows: the helper's status in words, the two
// buttons, the last installation error, the last self-test report and the version note. A pure
// function of the library model's helper state and the tab's test output.

#include "TDHelperKit/HelperStatus.hpp"

#include <optional>
#include <string>

namespace td {

/// What the first button does: open the page where the user approves the helper, or install it.
enum class HelperButtonAction { openLoginItems, install };

struct HelperSettingsInputs {
    /// False in a sandbox, which has no helper installer.
    bool hasInstaller = false;
    HelperStatus status;
    /// The description of the last failed installation.
    std::optional<std::string> error;
    /// The last self-test report or error text; empty before the first test.
    std::string testOutput;
};

struct HelperSettingsContent {
    std::string status;
    std::string firstButton;
    HelperButtonAction firstAction = HelperButtonAction::install;
    bool testEnabled = false;
    std::optional<std::string> error;
    std::optional<std::string> output;
    std::string versionNote;
};

/// The status line alone.
std::string helperStatusText(bool hasInstaller, const HelperStatus& status);

HelperSettingsContent describeHelperSettings(const HelperSettingsInputs& inputs);

} // namespace td
