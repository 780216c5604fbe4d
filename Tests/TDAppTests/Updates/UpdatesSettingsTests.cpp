/*
 * Checks how the update preferences pass between stored texts and UpdatesModel. Texts put into the
 * settings of a ModelWorld are read through a model built on that world's environment, and values
 * set on a model are looked up again as stored texts. Signal spies tell a change of value apart
 * from a mere write. The last test needs no model and calls the text conversions directly.
 */
#include "TDApp/Updates/UpdatesSettings.hpp"
#include "UpdatesModelHarness.hpp"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace td {
namespace {

using testing::ModelWorld;

const std::string frequencyKey(SettingsKey::updateFrequency);
const std::string sharingKey(SettingsKey::shareUnknownPlugins);
const std::string brandsKey(SettingsKey::collapsedUpdateBrands);

// Text that is not recognised falls back without an error. "Weekly" and "hourly" both read as
// daily, since the match is exact and case counts. A missing sharing text stays unset, while
// "TRUE", "yes" and "1" read as false. Brands are split at line breaks and empty pieces dropped,
// so "B\n\nA\n" gives A and B.
TEST(UpdatesSettings, StoredTextsAreRead) {
    const struct {
        std::optional<std::string> frequency;
        std::optional<std::string> sharing;
        std::optional<std::string> brands;
        UpdateFrequency readFrequency;
        std::optional<bool> readSharing;
        std::set<std::string> readBrands;
    } cases[] = {
        {std::nullopt, std::nullopt, std::nullopt, UpdateFrequency::daily, std::nullopt, {}},
        {"weekly", "true", "Acme", UpdateFrequency::weekly, true, {"Acme"}},
        {"manually", "false", "B\n\nA\n", UpdateFrequency::manually, false, {"A", "B"}},
        {"Weekly", "TRUE", "\n", UpdateFrequency::daily, false, {}},
        {"", "yes", "", UpdateFrequency::daily, false, {}},
        {"hourly", "1", "\nOnly\n\n", UpdateFrequency::daily, false, {"Only"}},
    };
    for (const auto& c : cases) {
        const ModelWorld world;
        world.settings->set(c.frequency, frequencyKey);
        world.settings->set(c.sharing, sharingKey);
        world.settings->set(c.brands, brandsKey);
        const UpdatesModel model(world.environment());
        const auto label = c.frequency.value_or("<none>") + " / " + c.sharing.value_or("<none>");
        EXPECT_EQ(model.frequency(), c.readFrequency) << label;
        EXPECT_EQ(model.shareUnknownPlugins(), c.readSharing) << label;
        EXPECT_EQ(model.collapsedBrands(), c.readBrands) << label;
        // Reading writes nothing back.
        EXPECT_EQ(world.settings->string(frequencyKey), c.frequency) << label;
        // Untidy text stays as it was: "\nOnly\n\n" must not become "Only" just because a model
        // read it.
        EXPECT_EQ(world.settings->string(brandsKey), c.brands) << label;
    }
}

TEST(UpdatesSettings, EveryAssignmentIsWrittenAndOnlyChangesNotify) {
    const ModelWorld world;
    UpdatesModel model(world.environment());
    QSignalSpy frequency(&model, &UpdatesModel::frequencyChanged);
    QSignalSpy sharing(&model, &UpdatesModel::shareUnknownPluginsChanged);

    // The model already holds daily, so no signal is sent, yet the text is still written.
    model.setFrequency(UpdateFrequency::daily);
    EXPECT_EQ(world.settings->string(frequencyKey), "daily");
    EXPECT_EQ(frequency.count(), 0);
    model.setFrequency(UpdateFrequency::manually);
    EXPECT_EQ(world.settings->string(frequencyKey), "manually");
    EXPECT_EQ(frequency.count(), 1);

    // Unset, true, false and unset again make three changes of value, hence three signals. Going
    // back to unset removes the key.
    model.setShareUnknownPlugins(true);
    EXPECT_EQ(world.settings->string(sharingKey), "true");
    model.setShareUnknownPlugins(false);
    EXPECT_EQ(world.settings->string(sharingKey), "false");
    model.setShareUnknownPlugins(std::nullopt);
    EXPECT_EQ(world.settings->string(sharingKey), std::nullopt);
    EXPECT_EQ(sharing.count(), 3);
}

TEST(UpdatesSettings, FoldedBrandsAreStoredSortedAndRemovedWhenNoneIsLeft) {
    const ModelWorld world;
    UpdatesModel model(world.environment());
    QSignalSpy brands(&model, &UpdatesModel::collapsedBrandsChanged);

    // B is folded first, but the stored text comes out sorted. Each of the four toggles changes
    // the set and so sends one signal.
    model.toggleBrand("B", {});
    model.toggleBrand("A", {});
    EXPECT_EQ(world.settings->string(brandsKey), "A\nB");
    model.toggleBrand("B", {});
    EXPECT_EQ(world.settings->string(brandsKey), "A");
    model.toggleBrand("A", {});
    EXPECT_EQ(world.settings->string(brandsKey), std::nullopt);
    EXPECT_EQ(brands.count(), 4);
}

TEST(UpdatesSettings, TextsOfTheValues) {
    EXPECT_EQ(UpdatesSettings::text(UpdateFrequency::weekly), "weekly");
    EXPECT_EQ(UpdatesSettings::text(std::optional<bool>(false)), "false");
    // Plain order: upper case before lower case, not the file browser's order.
    EXPECT_EQ(UpdatesSettings::text(std::set<std::string>{"b", "B", "a"}), "B\na\nb");
    // No brands means no text at all, not an empty one, which is why the key disappears after the
    // last toggle above.
    EXPECT_EQ(UpdatesSettings::text(std::set<std::string>{}), std::nullopt);
}

} // namespace
} // namespace td
