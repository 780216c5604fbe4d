#pragma once
// What the "Updates" tab of the settings window shows: the state of its two toggles and its
// picker, and the one status line about the version list. A pure function of the models' values
// and the clock; the tab's widgets only render it.

#include "TDApp/Updates/UpdateFrequency.hpp"
#include "TDPlatform/Calendar.hpp"
#include "Tandrel/LibraryPages/ConfirmSheetContent.hpp"

#include <array>
#include <optional>

namespace td {

/// A choice of the "Check for updates" picker and its label, in the picker's order.
struct FrequencyChoice {
    UpdateFrequency frequency;
    const char* label;
};

inline constexpr std::array<FrequencyChoice, 3> frequencyChoices{{{UpdateFrequency::daily, "Every day"},
                                                                  {UpdateFrequency::weekly, "Every week"},
                                                                  {UpdateFrequency::manually, "Manually"}}};

struct UpdatesSettingsInputs {
    bool automaticallyDownloadsUpdates = false;
    UpdateFrequency frequency = UpdateFrequency::daily;
    /// None while the user has not answered.
    std::optional<bool> shareUnknownPlugins;
    /// Whether the last download of the version list failed.
    bool failed = false;
    /// When the version list in use was made; none without a report or a list.
    std::optional<Calendar::Time> generatedAt;
    Calendar::Time now;
    Calendar calendar = Calendar::current();
};

struct UpdatesSettingsContent {
    bool automaticallyDownloadsUpdates = false;
    /// The position of the chosen frequency in `frequencyChoices`.
    int frequencyIndex = 0;
    /// Shown on only for a yes; off for a no and for no answer yet.
    bool sharing = false;
    ColoredText status;
};

UpdatesSettingsContent describeUpdatesSettings(const UpdatesSettingsInputs& inputs);

} // namespace td
