/*
 * Checks how update facts become the installer line, the "Download" button and the select column,
 * and how a list of requests becomes the download confirmation. The control tests start from
 * fixtureFacts(), then add an offer under installerRequests or a state under downloads, both keyed
 * by an id such as "acme|eq". The confirmation tests go through confirmationOf(), which builds
 * requests from bare sizes, and then compare the described title, rows, total and space check.
 */
#include "TDApp/Updates/UpdateText.hpp"
#include "Tandrel/UpdatesPages/InstallerConfirmContent.hpp"
#include "Tandrel/UpdatesPages/InstallerControls.hpp"
#include "UpdatesFixture.hpp"

#include <gtest/gtest.h>
#include <limits>

namespace td {
namespace {

using namespace testing;
using Stage = InstallerLine::Stage;
using Action = InstallerLine::Action;

TEST(InstallerControls, TheLineFollowsEveryDownloadState) {
    const struct {
        std::string name;
        std::optional<std::int64_t> size;
        // Empty means that no download entry exists for the id, which is the offered stage.
        std::optional<DownloadState> state;
        Stage stage;
        std::string text;
        ThemeColor color;
        // Only the downloading stage has a progress value: 4,000,000 of 16,000,000 gives 0.25. A
        // missing or zero total gives 0.0, so the fraction is never computed with a zero divisor.
        std::optional<double> progress;
        std::optional<Action> action;
        std::string actionLabel;
    } cases[] = {
        {"offered", 18'300'000, std::nullopt, Stage::offered, "EQ.dmg · 18.3 MB", ThemeColor::tdMute,
         std::nullopt, std::nullopt, ""},
        {"offered without a size", std::nullopt, std::nullopt, Stage::offered, "EQ.dmg", ThemeColor::tdMute,
         std::nullopt, std::nullopt, ""},
        {"queued", 18'300'000, DownloadState::queued(), Stage::queued, "Waiting to download…",
         ThemeColor::tdInk2, std::nullopt, Action::cancel, "Cancel"},
        {"downloading", 18'300'000, DownloadState::downloading(4'000'000, 16'000'000), Stage::downloading,
         "Downloading 4 MB of 16 MB", ThemeColor::tdInk2, 0.25, Action::cancel, "Cancel"},
        {"downloading without a total", std::nullopt, DownloadState::downloading(5, std::nullopt),
         Stage::downloading, "Downloading 5 bytes", ThemeColor::tdInk2, 0.0, Action::cancel, "Cancel"},
        {"downloading with a total of zero", std::nullopt, DownloadState::downloading(0, 0),
         Stage::downloading, "Downloading Zero KB of Zero KB", ThemeColor::tdInk2, 0.0, Action::cancel,
         "Cancel"},
        {"verifying", 18'300'000, DownloadState::verifying(), Stage::verifying, "Checking the signature…",
         ThemeColor::tdInk2, std::nullopt, std::nullopt, ""},
        {"ready", 18'300'000, DownloadState::ready(FileURL("/home/u/Downloads/Tandrel/EQ 2.dmg")),
         Stage::ready, "Ready in Downloads", ThemeColor::tdInk, std::nullopt, Action::reveal,
         "Show in Finder"},
        {"failed", 18'300'000, DownloadState::failed(DownloadFailure::network()), Stage::failed,
         "Download failed. Check your connection and try again.", ThemeColor::tdBad, std::nullopt,
         Action::retry, "Try again"},
        {"signed by another team", 18'300'000,
         DownloadState::failed(DownloadFailure::verification(VerificationFailure::wrongTeam("X"))),
         Stage::failed, "Not signed by Acme. The file was moved to the Trash.", ThemeColor::tdBad,
         std::nullopt, Action::retry, "Try again"},
    };
    for (const auto& c : cases) {
        UpdatesFacts facts = fixtureFacts();
        // The request is present in every case, so the stage changes only through the download
        // state. For the offered stage its size decides whether the text ends in "18.3 MB" or
        // stops after the file name.
        facts.installerRequests.insert_or_assign("acme|eq", request("acme|eq", "EQ", "EQ.dmg", c.size));
        if (c.state) {
            facts.downloads.emplace("acme|eq", *c.state);
        }
        const auto line = installerLine(facts, "acme|eq", "Acme");
        ASSERT_TRUE(line) << c.name;
        EXPECT_EQ(line->stage, c.stage) << c.name;
        EXPECT_EQ(line->text, c.text) << c.name;
        EXPECT_EQ(line->color, c.color) << c.name;
        EXPECT_EQ(line->progress, c.progress) << c.name;
        EXPECT_EQ(line->action, c.action) << c.name;
        EXPECT_EQ(line->actionLabel, c.actionLabel) << c.name;
        EXPECT_EQ(line->inset, installerLineInset) << c.name;
        // Busy marks work without a measurable fraction, so it is set for verifying and not for
        // downloading.
        EXPECT_EQ(line->busy, c.stage == Stage::verifying) << c.name;
        // "Download" is offered only while no download of any state exists.
        EXPECT_EQ(downloadButton(facts, "acme|eq").has_value(), !c.state) << c.name;
    }
    UpdatesFacts ready = fixtureFacts();
    // The saved file is called "EQ 2.dmg" while the offers above name "EQ.dmg", which shows that
    // the detail comes from the file on disk. No request is added here, so the line must be built
    // from the download alone.
    ready.downloads.emplace("acme|eq", DownloadState::ready(FileURL("/home/u/Downloads/Tandrel/EQ 2.dmg")));
    const auto line = installerLine(ready, "acme|eq", "Acme");
    EXPECT_EQ(line->detail, "EQ 2.dmg");
    EXPECT_EQ(line->file, FileURL("/home/u/Downloads/Tandrel/EQ 2.dmg"));
    EXPECT_TRUE(line->semibold);
    // A download outlives the offer: the line stays, "Download" does not come back.
    EXPECT_FALSE(downloadButton(ready, "acme|eq"));
}

TEST(InstallerControls, TheSelectColumnAppearsOnceAnythingIsOffered) {
    UpdatesFacts facts = fixtureFacts();
    // With no offer and no download there is no column at all, not even an empty place in the row.
    EXPECT_EQ(selectBox(facts, "acme|eq"), (SelectBoxLook{SelectBox::none, false}));
    EXPECT_FALSE(installerLine(facts, "acme|eq", "Acme"));
    EXPECT_FALSE(downloadButton(facts, "acme|eq"));

    facts.installerRequests.insert_or_assign("acme|eq", request("acme|eq", "EQ", "EQ.dmg", 1));
    EXPECT_EQ(selectBox(facts, "acme|eq"), (SelectBoxLook{SelectBox::checkbox, false}));
    // One offer brings the column to the other rows too: "acme|comp" has nothing to select and
    // gets a placeholder instead of a checkbox.
    EXPECT_EQ(selectBox(facts, "acme|comp"), (SelectBoxLook{SelectBox::placeholder, false}));
    facts.selection = {"acme|eq"};
    EXPECT_EQ(selectBox(facts, "acme|eq"), (SelectBoxLook{SelectBox::checkbox, true}));
    EXPECT_EQ(downloadButton(facts, "acme|eq")->installer.fileName, "EQ.dmg");

    // A finished download alone keeps the column.
    UpdatesFacts downloaded = fixtureFacts();
    // The entry is for another id and is still verifying, and nothing is offered. That is enough
    // for "acme|eq" to get a placeholder.
    downloaded.downloads.emplace("app|tool", DownloadState::verifying());
    EXPECT_EQ(selectBox(downloaded, "acme|eq"), (SelectBoxLook{SelectBox::placeholder, false}));
}

// Builds one request per size, numbered from zero, so the first is "Name 0" with "File0.pkg". An
// empty size stands for an unknown one, and an empty free value for unknown free space.
InstallerConfirmation confirmationOf(std::vector<std::optional<std::int64_t>> sizes,
                                     std::optional<std::int64_t> free) {
    std::vector<DownloadRequest> requests;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        requests.push_back(request("id" + std::to_string(i), "Name " + std::to_string(i),
                                   "File" + std::to_string(i) + ".pkg", sizes[i]));
    }
    return InstallerConfirmation::of(requests, FileURL("/home/u/Downloads/Tandrel"), free);
}

TEST(InstallerConfirmContent, TheSpaceCheck) {
    constexpr auto most = std::numeric_limits<std::int64_t>::max();
    // The space needed is the total plus a tenth, rounded up: 1,000 needs 1,100, and 1 needs 1.1,
    // hence 2. Unknown sizes count as zero, and unknown free space never blocks the download. Two
    // sizes at the 64-bit maximum must clamp to that maximum instead of wrapping, so one byte less
    // is still too little.
    const struct {
        std::string name;
        std::vector<std::optional<std::int64_t>> sizes;
        std::optional<std::int64_t> free;
        bool enabled;
    } cases[] = {
        {"1,000 bytes with 1,100 free", {1000}, 1100, true},
        {"1,000 bytes with 1,099 free", {1000}, 1099, false},
        {"1 byte needs 2", {1}, 1, false},
        {"1 byte with 2 free", {1}, 2, true},
        {"nothing with nothing free", {0}, 0, true},
        {"no sizes known", {std::nullopt, std::nullopt}, 0, true},
        {"free space unknown", {5'000'000'000}, std::nullopt, true},
        {"a total that saturates", {most, most}, most - 1, false},
    };
    for (const auto& c : cases) {
        const auto confirmation = confirmationOf(c.sizes, c.free);
        const auto content = describeInstallerConfirm(confirmation);
        EXPECT_EQ(content.downloadEnabled, c.enabled) << c.name;
        EXPECT_EQ(content.spaceLine.has_value(), !c.enabled) << c.name;
        // A space line implies a known free value, because the case without one expects the
        // download to be enabled; that makes reading *c.free valid here.
        if (content.spaceLine) {
            EXPECT_EQ(*content.spaceLine, "Not enough space: needs " +
                                              UpdateText::size(confirmation.neededSpace()) + ", " +
                                              UpdateText::size(*c.free) + " free.")
                << c.name;
        }
    }
    // The comparison uses exact bytes but the text is rounded, so 1,100 needed and 1,099 free both
    // read as 1 KB.
    EXPECT_EQ(*describeInstallerConfirm(confirmationOf({1000}, 1099)).spaceLine,
              "Not enough space: needs 1 KB, 1 KB free.");
}

TEST(InstallerConfirmContent, TitleRowsAndTotal) {
    const auto one = describeInstallerConfirm(confirmationOf({18'300'000}, std::nullopt));
    EXPECT_EQ(one.title, "Download 1 installer?");
    EXPECT_EQ(one.rows, (std::vector<InstallerConfirmRow>{{"Name 0", "File0.pkg", "18.3 MB"}}));
    EXPECT_EQ(one.total, "Total: 18.3 MB · Saved to Downloads › Tandrel");

    const auto three =
        describeInstallerConfirm(confirmationOf({std::nullopt, 2'000, std::nullopt}, 1'000'000));
    EXPECT_EQ(three.title, "Download 3 installers?");
    // An unknown size shows as a dash in its row and adds nothing to the total, so the total below
    // is just the 2,000 bytes of the middle request.
    EXPECT_EQ(three.rows[0].size, "—");
    EXPECT_EQ(three.rows[1].size, "2 KB");
    EXPECT_EQ(three.total, "Total: 2 KB · Saved to Downloads › Tandrel");
    // When no size is known the total still appears, as zero.
    EXPECT_EQ(describeInstallerConfirm(confirmationOf({std::nullopt}, 0)).total,
              "Total: Zero KB · Saved to Downloads › Tandrel");
}

} // namespace
} // namespace td
