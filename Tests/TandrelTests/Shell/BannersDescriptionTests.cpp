#include "BrandInventory.hpp"
#include "Tandrel/Shell/BannersDescription.hpp"

#include <gtest/gtest.h>

namespace td {
namespace {

using Kind = BannerRow::Kind;

// Builds the text from the failure's code, so the tests can tell that the given function was used
// and don't depend on the real wording.
std::string fakeReason(const MoveFailure& failure) {
    return "reason: " + std::string(failure.code());
}

// Keeps the order and any duplicates, so comparing the result checks the sequence of rows as well
// as which ones exist.
std::vector<Kind> kindsOf(const std::vector<BannerRow>& rows) {
    std::vector<Kind> kinds;
    for (const auto& row : rows) {
        kinds.push_back(row.kind);
    }
    return kinds;
}

std::vector<BannerAction> actionsOf(const BannerRow& row) {
    std::vector<BannerAction> actions;
    for (const auto& button : row.buttons) {
        actions.push_back(button.action);
    }
    return actions;
}

/// Outside a sandbox, installed, the helper enabled: no banner at all.
BannerInputs quiet() {
    // The starting point for the tests of other rows: each condition for the notice or the helper
    // banner is switched off, so whatever appears comes from what the test adds.
    BannerInputs inputs;
    inputs.hasInstaller = true;
    inputs.helperStatus = HelperStatus::enabled();
    inputs.executablePath = "/opt/tandrel/bin/tandrel";
    return inputs;
}

TEST(BannersDescription, ResultRow) {
    // The two numbers of a mixed result come from different places: 2 is the count of moved files,
    // 1 the length of the failure list. Any failure adds the details and retry buttons and the
    // warning colour, while a clean result has no colour and can only be dismissed. The count also
    // decides between "file" and "files".
    const struct {
        const char* name;
        BatchResult result;
        std::string text;
        std::optional<ThemeColor> color;
        std::vector<BannerAction> actions;
        std::vector<FailedMoveLine> failures;
    } cases[] = {
        {"one file", {"b1", 1, {}}, "1 file moved", std::nullopt, {BannerAction::dismissResult}, {}},
        {"three files", {"b1", 3, {}}, "3 files moved", std::nullopt, {BannerAction::dismissResult}, {}},
        {"two done, one failed",
         {"b2", 2, {{FileURL("/Library/Audio/Plug-Ins/VST3/Synth.vst3"), MoveFailure::needsHelper()}}},
         "2 moved, 1 couldn’t be moved",
         ThemeColor::tdBad,
         {BannerAction::showDetails, BannerAction::retryFailed, BannerAction::dismissResult},
         {{"Synth.vst3", "reason: needsHelper"}}},
    };
    for (const auto& c : cases) {
        BannerInputs inputs = quiet();
        inputs.lastResult = c.result;
        const auto rows = describeBanners(inputs, fakeReason);
        // Asserted, because the next line takes the first row and would have nothing to refer to
        // if the list were empty.
        ASSERT_EQ(kindsOf(rows), std::vector<Kind>{Kind::result}) << c.name;
        const BannerRow& row = rows.front();
        EXPECT_EQ(row.text, c.text) << c.name;
        EXPECT_EQ(row.color, c.color) << c.name;
        EXPECT_EQ(actionsOf(row), c.actions) << c.name;
        EXPECT_EQ(row.failures, c.failures) << c.name;
        // The row carries the batch's identifier, which ties its buttons to the result they belong
        // to.
        EXPECT_EQ(row.batchID, c.result.batchID) << c.name;
        // The close button has no text, only the symbol and the word "Close", and it must stay
        // last after any others.
        const BannerButton close{BannerAction::dismissResult, "", "xmark", "Close"};
        EXPECT_EQ(row.buttons.back(), close) << c.name;
    }
    BannerInputs failed = quiet();
    // Takes the row with the failure by its position, so adding a case before it in the table
    // changes what is tested here.
    failed.lastResult = cases[2].result;
    const auto buttons = describeBanners(failed, fakeReason).front().buttons;
    EXPECT_EQ(buttons[0].text, "Show details");
    EXPECT_EQ(buttons[1].text, "Try again");
}

TEST(BannersDescription, ActivityRows) {
    const Inventory inventory = testing::inventoryOf({{"acme", "Acme", 1}});
    // Each case starts from a finished result. Running work takes its place and also hides the
    // rescan row, even with a scan under way. The rescan row needs both a scan and an inventory,
    // so the first scan, which has no inventory yet, shows just the result.
    const struct {
        const char* name;
        bool isRunning;
        bool isScanning;
        bool hasInventory;
        std::vector<Kind> kinds;
    } cases[] = {
        {"running replaces the result and hides the rescan row", true, true, true, {Kind::moving}},
        {"a rescan after the first scan", false, true, true, {Kind::result, Kind::rescan}},
        {"the first scan shows no rescan row", false, true, false, {Kind::result}},
        {"nothing running", false, false, true, {Kind::result}},
    };
    for (const auto& c : cases) {
        BannerInputs inputs = quiet();
        inputs.lastResult = BatchResult{"b", 1, {}};
        inputs.isRunning = c.isRunning;
        inputs.isScanning = c.isScanning;
        // The inputs hold a pointer and not a copy, so the inventory must outlive the call. Null
        // stands for the time before the first scan.
        inputs.inventory = c.hasInventory ? &inventory : nullptr;
        const auto rows = describeBanners(inputs, fakeReason);
        EXPECT_EQ(kindsOf(rows), c.kinds) << c.name;
        // Checks the texts of the rows that are present; the comparison of kinds above has already
        // settled which ones must be.
        for (const auto& row : rows) {
            if (row.kind == Kind::moving) {
                EXPECT_EQ(row.text, "Moving files…");
                EXPECT_EQ(row.color, ThemeColor::tdInk2);
            } else if (row.kind == Kind::rescan) {
                EXPECT_EQ(row.text, "Updating the list…");
                EXPECT_EQ(row.color, ThemeColor::tdMute);
            }
        }
    }
}

TEST(BannersDescription, ApplicationsNoticeAndHelperBanner) {
    const auto unavailable = HelperStatus::unavailable("no answer");
    // The helper banner needs an installer, a helper that isn't enabled and at least one parent
    // folder known not to be writable. So {true, false} shows it for an unavailable helper, while
    // {true, true} and the empty list, meaning not known yet, don't. Only a helper waiting for
    // approval gets the Login Items button; the other states get "Allow…". The notice depends on
    // the path and the installer: the build tree shows it, /opt/tandrel and /usr/bin don't, and
    // the sandbox shows neither banner.
    const struct {
        const char* name;
        bool hasInstaller;
        std::string executable;
        HelperStatus status;
        std::vector<bool> writable;
        bool notice;
        std::optional<BannerButton> helperButton;
    } cases[] = {
        {"sandbox: neither, wherever it runs",
         false,
         "/home/u/Downloads/tandrel",
         HelperStatus::notInstalled(),
         {false, false},
         false,
         std::nullopt},
        {"installed copy, helper enabled, a parent not writable",
         true,
         "/opt/tandrel/bin/tandrel",
         HelperStatus::enabled(),
         {true, false},
         false,
         std::nullopt},
        {"build tree: the notice",
         true,
         "/home/u/src/build/bin/tandrel",
         HelperStatus::enabled(),
         {},
         true,
         std::nullopt},
        {"unavailable with a parent not writable",
         true,
         "/usr/bin/tandrel",
         unavailable,
         {true, false},
         false,
         BannerButton{BannerAction::installHelper, "Allow…", "", ""}},
        {"not installed, outdated alike",
         true,
         "/usr/bin/tandrel",
         HelperStatus::outdated(),
         {false},
         false,
         BannerButton{BannerAction::installHelper, "Allow…", "", ""}},
        {"needs approval",
         true,
         "/usr/bin/tandrel",
         HelperStatus::needsApproval(),
         {false, true},
         false,
         BannerButton{BannerAction::openApprovalSettings, "Open Login Items", "", ""}},
        {"every parent writable",
         true,
         "/usr/bin/tandrel",
         HelperStatus::notInstalled(),
         {true, true},
         false,
         std::nullopt},
        {"writability not known yet",
         true,
         "/usr/bin/tandrel",
         HelperStatus::notInstalled(),
         {},
         false,
         std::nullopt},
    };
    for (const auto& c : cases) {
        // Starts from the defaults and not from `quiet`, because the table sets each of the fields
        // that decide these two banners.
        BannerInputs inputs;
        inputs.hasInstaller = c.hasInstaller;
        inputs.executablePath = c.executable;
        inputs.helperStatus = c.status;
        inputs.rootParentsWritable = c.writable;
        const auto rows = describeBanners(inputs, fakeReason);
        // The expected kinds are built in display order, the notice before the helper. No result
        // or scan is set, so no other row may appear.
        std::vector<Kind> kinds;
        if (c.notice) {
            kinds.push_back(Kind::message);
        }
        if (c.helperButton) {
            kinds.push_back(Kind::helper);
        }
        ASSERT_EQ(kindsOf(rows), kinds) << c.name;
        if (c.notice) {
            EXPECT_EQ(rows.front().text, "Move Tandrel to Applications to get updates.") << c.name;
            EXPECT_EQ(rows.front().color, ThemeColor::tdWarn) << c.name;
        }
        if (c.helperButton) {
            const BannerRow& helper = rows.back();
            EXPECT_EQ(helper.text, "Allow moving plugin files") << c.name;
            EXPECT_EQ(
                helper.explanation,
                "Plugin folders in /Library belong to the system. The helper moves files there for you.")
                << c.name;
            // Compares the whole list, so a second button would fail the test too.
            EXPECT_EQ(helper.buttons, std::vector<BannerButton>{*c.helperButton}) << c.name;
        }
    }
}

TEST(BannersDescription, RootParentsAreTheFoldersAboveTheRoots) {
    const std::vector<PluginRoot> roots{
        {PluginFormat::vst3, FileURL("/Library/Audio/Plug-Ins/VST3"), RootScope::system},
        {PluginFormat::au, FileURL("/Users/u/Library/Audio/Plug-Ins/Components"), RootScope::user},
    };
    // One parent per root, in the order of the roots and whatever their scope. The parent matters
    // because moving a plugin folder's contents in and out is judged by the writability recorded
    // for these folders.
    EXPECT_EQ(rootParents(roots), (std::vector<FileURL>{FileURL("/Library/Audio/Plug-Ins"),
                                                        FileURL("/Users/u/Library/Audio/Plug-Ins")}));
}

TEST(BannersDescription, EveryRowInOrderWithOneNoticePerUnreadableFolder) {
    auto scan = testing::scanOf({{"acme", "Acme", 1}});
    // The folders are added to the scan before the inventory is built, since the banners read them
    // from the inventory.
    scan.unreadableFolders = {FileURL("/Library/Audio/Plug-Ins/VST3"),
                              FileURL("/Library/Audio/Plug-Ins/CLAP")};
    const Inventory inventory = Inventory::build({}, scan);
    BannerInputs inputs;
    inputs.lastResult = BatchResult{"b", 2, {}};
    inputs.isScanning = true;
    inputs.inventory = &inventory;
    inputs.hasInstaller = true;
    // A path outside the installed places brings the notice, and the single unwritable parent
    // below brings the helper banner. The helper's status is left at its default, which is enough
    // for that banner to show.
    inputs.executablePath = "/tmp/tandrel";
    inputs.rootParentsWritable = {false};
    const auto rows = describeBanners(inputs, fakeReason);
    // The notice about the application's place and those about unreadable folders share the kind
    // `message` but stand on either side of the helper. The size is asserted here because the rows
    // are read by index below: 4 and 5 are the two folders, in the order in which the scan listed
    // them.
    ASSERT_EQ(kindsOf(rows), (std::vector<Kind>{Kind::result, Kind::rescan, Kind::message, Kind::helper,
                                                Kind::message, Kind::message}));
    EXPECT_EQ(rows[4].text,
              "Couldn’t read /Library/Audio/Plug-Ins/VST3. Plugins in this folder aren’t shown.");
    EXPECT_EQ(rows[5].text,
              "Couldn’t read /Library/Audio/Plug-Ins/CLAP. Plugins in this folder aren’t shown.");
    EXPECT_EQ(rows[5].color, ThemeColor::tdWarn);
}

} // namespace
} // namespace td
