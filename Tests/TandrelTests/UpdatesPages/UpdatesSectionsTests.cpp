/*
 * Checks the Updates page as plain values, with no window: each test builds UpdatesFacts, hands
 * them to a describing function and compares the returned texts, lists and flags. The facts come
 * from fixtureFacts(), or are default-constructed where a state without a report is wanted, and a
 * test then changes the fields it is about. The first tests cover the section on plug-ins that
 * couldn't be checked and the question about sharing their names. The later ones cover
 * describeUpdatesPage, which picks the page's mode and gathers its parts. Several tests change the
 * same facts step by step, so their expectations depend on the order of the statements.
 */
#include "Tandrel/UpdatesPages/NotCheckedSection.hpp"
#include "Tandrel/UpdatesPages/UpdatesPageContent.hpp"
#include "UpdatesFixture.hpp"

#include <gtest/gtest.h>

namespace td {
namespace {

using namespace testing;

// Sets just the two names; every other field of the item keeps its default.
SubmissionItem waiting(const std::string& vendor, const std::string& product) {
    SubmissionItem item;
    item.vendorName = vendor;
    item.productName = product;
    return item;
}

TEST(NotCheckedSection, MissingCountAndWhatBecameOfTheNames) {
    EXPECT_EQ(missingText(1), "1 plugin isn’t in the version list yet.");
    EXPECT_EQ(missingText(2), "2 plugins aren’t in the version list yet.");

    // An empty status means that no line is shown under the missing count. With share set to true
    // the last outcome decides the text, so agreeing alone, before any outcome, still gives none.
    const struct {
        std::string name;
        std::optional<bool> share;
        std::optional<SubmissionOutcome> outcome;
        std::optional<StatusText> status;
    } cases[] = {
        {"not asked yet", std::nullopt, std::nullopt, std::nullopt},
        {"don’t send", false, std::nullopt,
         StatusText{"Sending is off. Turn it on in Settings › Updates.", ThemeColor::tdMute}},
        {"sent", true, SubmissionOutcome::sent, StatusText{"Sent for checking.", ThemeColor::tdMute}},
        {"sending failed", true, SubmissionOutcome::failed,
         StatusText{"Their names couldn’t be sent. They’ll be sent again after the next check.",
                    ThemeColor::tdMute}},
        {"nothing sent yet in this session", true, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        // Fresh facts for each row keep one row's answer and outcome from leaking into the next.
        UpdatesFacts facts = fixtureFacts();
        facts.shareUnknownPlugins = c.share;
        facts.lastSubmission = c.outcome;
        const SearchQuery none;
        const NotCheckedView view = notChecked(UpdatesPageState(facts, none, SourceFilter::all));
        EXPECT_EQ(view.missing, "1 plugin isn’t in the version list yet.") << c.name;
        EXPECT_EQ(view.missingStatus, c.status) << c.name;
    }
}

TEST(NotCheckedSection, TheFiveLists) {
    UpdatesFacts facts = fixtureFacts();
    // A second brand without a source, whose name sorts before "lowco" by code point only.
    facts.report->products.push_back(product("zulu", "z", "Z", UpdateState::upToDate));
    facts.report->vendors["zulu"] = vendor("zulu", "Zulu", FeedSource::none);
    facts.brandNames["zulu"] = "Zulu";
    const SearchQuery none;

    const NotCheckedView all = notChecked(UpdatesPageState(facts, none, SourceFilter::all));
    // "Z" is code point 90 and "l" is 108, so Zulu comes first; an order that ignores case would
    // put lowco first.
    EXPECT_EQ(all.uncheckable, "Can’t be checked automatically: Zulu, lowco");
    EXPECT_EQ(all.withoutVersion, "No version in files: lowco");
    // Down's update is shown, so its failure is not listed.
    EXPECT_TRUE(all.failed.empty());
    // Stops the test here if the list is empty, because front() on an empty vector is undefined.
    ASSERT_EQ(all.skipped.size(), 1U);
    EXPECT_EQ(all.skipped.front().text, "Old 4.0");
    EXPECT_EQ(all.skipped.front().update.productID, "acme|old");

    // The same facts under another filter do list Down's failure: what counts as failed depends on
    // the chosen source, not on the report alone.
    const NotCheckedView claude = notChecked(UpdatesPageState(facts, none, SourceFilter::claude));
    EXPECT_EQ(claude.failed,
              std::vector<std::string>{"Couldn’t check: Down Inc — Couldn’t reach down.example."});

    // Facts without a report must give an empty view rather than fail on the absent report.
    const UpdatesFacts empty;
    EXPECT_EQ(notChecked(UpdatesPageState(empty, none, SourceFilter::all)), NotCheckedView{});
    // The name is followed by a space even when nothing comes after it, so the text ends in a
    // blank.
    EXPECT_EQ(skippedRow(product("a", "b", "B", UpdateState::skipped)).text, "B ");
}

TEST(NotCheckedSection, TheSharingQuestion) {
    UpdatesFacts facts = fixtureFacts();
    facts.pendingSubmissions = {waiting("Acme", "EQ"), waiting("Zeta", "Verb")};
    const ConsentView two = consent(facts);
    EXPECT_EQ(two.title, "2 plugins aren’t in the version list yet.");
    EXPECT_EQ(two.list, "Acme — EQ\nZeta — Verb");
    // Removes Zeta's item, which leaves one and switches the title to the singular.
    facts.pendingSubmissions.pop_back();
    EXPECT_EQ(consent(facts).title, "1 plugin isn’t in the version list yet.");
}

TEST(UpdatesPageContent, TheThreeStates) {
    const UpdatesViewState view;
    const SearchQuery none;

    UpdatesFacts noList;
    EXPECT_EQ(describeUpdatesPage(noList, none, view).mode, UpdatesPageMode::noList);
    EXPECT_EQ(describeUpdatesPage(noList, none, view).panel.message,
              "The version list hasn’t been downloaded yet.");
    noList.hasProblem = true;
    EXPECT_EQ(describeUpdatesPage(noList, none, view).panel.message,
              "Couldn’t download the version list. Check your internet connection and try again.");
    // A report alone isn't enough: without the time its feed was generated, the page still counts
    // as having no list.
    noList.report = fixtureFacts().report;
    noList.report->feedGeneratedAt.reset();
    EXPECT_EQ(describeUpdatesPage(noList, none, view).mode, UpdatesPageMode::noList);

    UpdatesFacts current = fixtureFacts();
    // With products and apps both emptied there is nothing to offer, which is what leads to the
    // upToDate mode.
    current.report->products.clear();
    current.report->apps.clear();
    const auto upToDate = describeUpdatesPage(current, none, view);
    EXPECT_EQ(upToDate.mode, UpdatesPageMode::upToDate);
    EXPECT_EQ(upToDate.panel.message, "Everything is up to date");
    EXPECT_EQ(upToDate.panel.checked, "Versions checked today at 11:00.");
    EXPECT_FALSE(upToDate.panel.notice);
    // 72 hours are 3 whole days, the number in the notice. The age adds this notice to the panel
    // that had none before.
    current.report->feedGeneratedAt = fixtureNow - hours(72);
    EXPECT_EQ(describeUpdatesPage(current, none, view).panel.notice,
              "The version list was last updated 3 days ago. Versions may be out of date.");

    // The question waits: the list, with the question and without plug-ins.
    current.pendingSubmissions = {waiting("Acme", "EQ")};
    const auto asking = describeUpdatesPage(current, none, view);
    EXPECT_EQ(asking.mode, UpdatesPageMode::list);
    EXPECT_TRUE(asking.consent);
    EXPECT_FALSE(asking.pluginsNote);
    // The item is still pending; the answer alone removes the question, and with nothing else to
    // list the page returns to upToDate.
    current.shareUnknownPlugins = false;
    EXPECT_EQ(describeUpdatesPage(current, none, view).mode, UpdatesPageMode::upToDate);
}

TEST(UpdatesPageContent, TheList) {
    UpdatesFacts facts = fixtureFacts();
    facts.pendingSubmissions = {waiting("Acme", "EQ")};
    const SearchQuery none;
    UpdatesViewState view;
    const auto all = describeUpdatesPage(facts, none, view);
    ASSERT_EQ(all.mode, UpdatesPageMode::list);
    EXPECT_EQ(all.summary, "5 updates from 3 brands and 2 app updates. Versions checked today at 11:00.");
    EXPECT_EQ(all.pluginsNote, "5 updates");
    EXPECT_EQ(all.pluginGroups.size(), 3U);
    // Three groups stand beside two app updates in the summary, so the number of groups can't be
    // used as the number of updates.
    EXPECT_EQ(all.appGroups.size(), 3U);
    EXPECT_EQ(all.appGroups[1].title, "Installation Managers");
    EXPECT_TRUE(all.consent);
    EXPECT_TRUE(all.notChecked);
    EXPECT_FALSE(all.nothingFound);
    EXPECT_FALSE(all.downloadInstallers);
    EXPECT_EQ(all.footer,
              std::vector<std::string>{
                  "Versions found by Claude search can be wrong. Right-click a version to set it by hand."});

    // The subtitle ignores the filter; the plug-ins' note follows it.
    view.filter = SourceFilter::vendor;
    const auto vendorSites = describeUpdatesPage(facts, none, view);
    EXPECT_EQ(vendorSites.summary, all.summary);
    EXPECT_EQ(vendorSites.pluginsNote, "2 updates");

    // The request and the selection share the key "acme|eq". Before this neither was set and there
    // was no download button; now the button counts one.
    facts.installerRequests.insert_or_assign("acme|eq", request("acme|eq", "EQ", "EQ.dmg", 1));
    facts.selection = {"acme|eq"};
    // Takes a new view state because the one above still carries the vendor filter.
    const auto ticked = describeUpdatesPage(facts, none, UpdatesViewState{});
    EXPECT_EQ(ticked.downloadInstallers, "Download installers (1)");
    ASSERT_EQ(ticked.footer.size(), 2U);
    EXPECT_EQ(ticked.footer[1],
              "Installers are downloaded only from vendors’ own links and checked before you see them.");
}

TEST(UpdatesPageContent, DuringASearch) {
    UpdatesFacts facts = fixtureFacts();
    facts.pendingSubmissions = {waiting("Acme", "EQ")};
    // Folded here so that the search for "acme" below can show that a search opens a folded brand.
    facts.collapsedBrands = {"acme"};
    const SearchQuery old("old");
    const auto skipped = describeUpdatesPage(facts, old, UpdatesViewState{});
    // The question stays hidden during a search although a submission is pending.
    EXPECT_FALSE(skipped.consent);
    EXPECT_FALSE(skipped.notChecked);
    // A match among the skipped updates is enough to keep the "nothing found" text away.
    EXPECT_FALSE(skipped.nothingFound);
    ASSERT_EQ(skipped.foundSkipped.size(), 1U);
    EXPECT_EQ(skipped.foundSkipped.front().text, "Old 4.0");

    const SearchQuery acme("acme");
    const auto unfolded = describeUpdatesPage(facts, acme, UpdatesViewState{});
    ASSERT_EQ(unfolded.pluginGroups.size(), 1U);
    EXPECT_FALSE(unfolded.pluginGroups.front().collapsed);
    // "Old 4.0" doesn't contain "acme", so a skipped row can be found by more than its visible
    // text.
    EXPECT_EQ(unfolded.foundSkipped.size(), 1U);

    const SearchQuery nothing("zzz");
    const auto none = describeUpdatesPage(facts, nothing, UpdatesViewState{});
    EXPECT_EQ(none.nothingFound, "No updates match “zzz”");
    EXPECT_EQ(none.nothingFoundHint, "Plugins that are up to date aren’t listed here.");
    EXPECT_TRUE(none.appGroups.empty());
    EXPECT_FALSE(none.pluginsNote);
}

} // namespace
} // namespace td
