/*
 * Maps the models' values to what the tab's controls show and picks one status line by priority: a
 * feed notice first, then the date of the version list, then the text for no list yet.
 */
#include "Tandrel/Settings/UpdatesSettingsContent.hpp"

#include "TDApp/Updates/UpdateText.hpp"
#include "Tandrel/Texts/Texts.hpp"

namespace td {
namespace {

int indexOf(UpdateFrequency frequency) {
    for (std::size_t index = 0; index < frequencyChoices.size(); ++index) {
        if (frequencyChoices[index].frequency == frequency) {
            return static_cast<int>(index);
        }
    }
    // A frequency missing from the choices falls back to the first, "Every day"; weekly, by
    // contrast, is found at 1.
    return 0;
}

ColoredText statusOf(const UpdatesSettingsInputs& inputs) {
    // A notice wins even when the list's date is known.
    if (auto notice =
            UpdateText::feedNotice(inputs.failed, inputs.generatedAt, inputs.now, inputs.calendar)) {
        return {std::move(*notice), ThemeColor::tdWarn};
    }
    if (inputs.generatedAt) {
        const std::string checked = UpdateText::checked(*inputs.generatedAt, inputs.now, inputs.calendar);
        return {texts::text("Version list from %@.", {checked}), ThemeColor::tdInk2};
    }
    return {texts::text("The version list hasn’t been downloaded yet."), ThemeColor::tdInk2};
}

} // namespace

UpdatesSettingsContent describeUpdatesSettings(const UpdatesSettingsInputs& inputs) {
    return {inputs.automaticallyDownloadsUpdates, indexOf(inputs.frequency),
            inputs.shareUnknownPlugins.value_or(false), statusOf(inputs)};
}

} // namespace td
