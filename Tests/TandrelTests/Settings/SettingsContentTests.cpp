// The settings window's two tabs as descriptions: the update settings' status line for each state
// of the version list, and the helper settings for every helper status.

#include "Tandrel/Settings/HelperSettingsContent.hpp"
#include "Tandrel/Settings/UpdatesSettingsContent.hpp"

#include <chrono>
#include <gtest/gtest.h>

namespace td {
namespace {

using namespace std::chrono_literals;

/// 14:05 on 10 March 2025 in UTC.
const Calendar::Time noon =
    Calendar::Time(std::chrono::sys_days(std::chrono::year{2025} / 3 / 10)) + 14h + 5min;

// Leaves every field not set here at its default, so a test changes just what it is about. The
// clock and calendar are fixed, which keeps the expected days and times independent of the
// machine's own clock and time zone.
UpdatesSettingsInputs updatesAt(bool failed, std::optional<Calendar::Time> generatedAt) {
    UpdatesSettingsInputs inputs;
    inputs.failed = failed;
    inputs.generatedAt = generatedAt;
    inputs.now = noon;
    inputs.calendar = Calendar("UTC");
    return inputs;
}

TEST(UpdatesSettingsContent, TheStatusLineFollowsTheVersionList) {
    // `generatedAt` is empty when no list has been downloaded. Together with `failed` it selects
    // the status line, and the colour is compared along with the text.
    struct Case {
        const char* name;
        bool failed;
        std::optional<Calendar::Time> generatedAt;
        ColoredText status;
    };
    // All ages count back from `noon`, 10 March at 14:05. Five hours earlier is 9:05 on the same
    // day, 20 hours earlier is 18:05 on 9 March, and 48 hours earlier is 14:05 on 8 March. The
    // limit for "out of date" is exclusive: exactly 48 hours still gives the plain line in tdInk2,
    // while 72 hours gives the warning. A failure comes first and has two texts, depending on
    // whether an older list can still be used.
    const Case cases[] = {
        {"never downloaded",
         false,
         std::nullopt,
         {"The version list hasn’t been downloaded yet.", ThemeColor::tdInk2}},
        {"failed without a list",
         true,
         std::nullopt,
         {"Couldn’t download the version list. Check your internet connection and try again.",
          ThemeColor::tdWarn}},
        {"failed with a fresh list",
         true,
         noon - 1h,
         {"Couldn’t update the version list. Versions are from today.", ThemeColor::tdWarn}},
        {"three days old",
         false,
         noon - 72h,
         {"The version list was last updated 3 days ago. Versions may be out of date.", ThemeColor::tdWarn}},
        {"exactly two days old",
         false,
         noon - 48h,
         {"Version list from on Mar 8 at 14:05.", ThemeColor::tdInk2}},
        {"from this morning", false, noon - 5h, {"Version list from today at 9:05.", ThemeColor::tdInk2}},
        {"from yesterday", false, noon - 20h, {"Version list from yesterday at 18:05.", ThemeColor::tdInk2}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(describeUpdatesSettings(updatesAt(c.failed, c.generatedAt)).status, c.status) << c.name;
    }
}

TEST(UpdatesSettingsContent, TheControlsShowTheModelsValues) {
    // The sharing answer has three states: not given, no and yes. The checkbox can show only two,
    // so a missing answer has to read as off, just like a no.
    UpdatesSettingsInputs inputs = updatesAt(false, std::nullopt);
    EXPECT_FALSE(describeUpdatesSettings(inputs).sharing) << "not answered yet shows off";
    inputs.shareUnknownPlugins = false;
    EXPECT_FALSE(describeUpdatesSettings(inputs).sharing);
    inputs.shareUnknownPlugins = true;
    EXPECT_TRUE(describeUpdatesSettings(inputs).sharing);

    // Walks the same table that the description searches, so the index of each choice must lead
    // back to itself. A frequency missing from the mapping, or two choices with the same
    // frequency, would fail here.
    for (std::size_t index = 0; index < frequencyChoices.size(); ++index) {
        inputs.frequency = frequencyChoices[index].frequency;
        EXPECT_EQ(describeUpdatesSettings(inputs).frequencyIndex, static_cast<int>(index));
    }
    inputs.automaticallyDownloadsUpdates = true;
    EXPECT_TRUE(describeUpdatesSettings(inputs).automaticallyDownloadsUpdates);
}

TEST(HelperSettingsContent, EachStatusHasItsTextButtonsAndTest) {
    struct Case {
        const char* name;
        bool hasInstaller;
        HelperStatus status;
        const char* text;
        const char* firstButton;
        HelperButtonAction action;
        bool testEnabled;
    };
    // Without an installer only the text is replaced; the button and the test still follow the
    // status. That is why the two sandbox rows share a text but differ in the rest: enabled gives
    // "Reinstall helper" and a working test, not installed gives "Allow…" and a disabled one.
    // Enabled is the one status that allows the test, and an unavailable helper shows its own
    // reason as the text.
    const Case cases[] = {
        {"sandbox", false, HelperStatus::enabled(), "Not needed in the sandbox", "Reinstall helper",
         HelperButtonAction::install, true},
        {"sandbox before any status", false, HelperStatus::notInstalled(), "Not needed in the sandbox",
         "Allow…", HelperButtonAction::install, false},
        {"not installed", true, HelperStatus::notInstalled(), "Helper isn’t installed", "Allow…",
         HelperButtonAction::install, false},
        {"needs approval", true, HelperStatus::needsApproval(), "Helper needs approval in Login Items",
         "Open Login Items", HelperButtonAction::openLoginItems, false},
        {"enabled", true, HelperStatus::enabled(), "Helper is on", "Reinstall helper",
         HelperButtonAction::install, true},
        {"outdated", true, HelperStatus::outdated(), "Helper needs an update", "Allow…",
         HelperButtonAction::install, false},
        {"unavailable", true, HelperStatus::unavailable("The daemon didn’t answer (timed out)"),
         "The daemon didn’t answer (timed out)", "Allow…", HelperButtonAction::install, false},
    };
    for (const Case& c : cases) {
        // The values are positional: whether there is an installer, the status, the optional error
        // and the self test's report.
        const auto content = describeHelperSettings({c.hasInstaller, c.status, std::nullopt, ""});
        EXPECT_EQ(content.status, c.text) << c.name;
        EXPECT_EQ(content.firstButton, c.firstButton) << c.name;
        EXPECT_EQ(content.firstAction, c.action) << c.name;
        EXPECT_EQ(content.testEnabled, c.testEnabled) << c.name;
    }
}

TEST(HelperSettingsContent, ErrorOutputAndVersionNote) {
    // The missing error and the empty report both end as an absent value, so the view has one
    // condition for hiding either line.
    const auto quiet = describeHelperSettings({true, HelperStatus::enabled(), std::nullopt, ""});
    EXPECT_EQ(quiet.error, std::nullopt);
    EXPECT_EQ(quiet.output, std::nullopt) << "an empty report shows no output line";
    EXPECT_EQ(quiet.versionNote,
              "The helper moves plugin files in folders that belong to the system. Version 3.");

    // Error and report are independent of the status and of each other: both come through
    // unchanged, line break included, even though the helper is not installed.
    const auto failed =
        describeHelperSettings({true, HelperStatus::notInstalled(), "Access denied", "socket: ok\nmove: ok"});
    EXPECT_EQ(failed.error, "Access denied");
    EXPECT_EQ(failed.output, "socket: ok\nmove: ok");
}

} // namespace
} // namespace td
