// The release-notes sheet's attempt and phase machine over a scripted web view and a clock the
// test advances: each transition of the phase table, the waits of older attempts, the time-out,
// the failures, and what the navigation, new-window and download decisions hand to the browser.

#include "Tandrel/UpdatesPages/NotesWebLoading.hpp"
#include "Tandrel/UpdatesPages/ReleaseNotesCoordinator.hpp"
#include "TandrelTests/Support/RecordingWorkspace.hpp"

#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace td {
namespace {

using namespace std::chrono_literals;
using Coordinator = ReleaseNotesCoordinator;

/// Runs each action when the test's time passes its moment, in order of their moments.
class ManualClock final : public NotesClock {
public:
    // Stores the absolute moment, not the delay, so waits requested at different times can be
    // compared directly. Nothing runs here, even for a zero delay; actions run only inside
    // advance().
    void after(std::chrono::milliseconds delay, std::function<void()> action) override {
        pending_.push_back({now_ + delay, sequence_++, std::move(action)});
    }
    // Runs everything due up to and including the new time. A wait of 1200 ms is therefore still
    // pending after advance(1199ms) and runs with one more millisecond.
    void advance(std::chrono::milliseconds by) {
        const auto until = now_ + by;
        for (;;) {
            // The earliest wait is looked up again on each round, because an action may itself add
            // a wait that falls within the same advance.
            const auto next =
                std::min_element(pending_.begin(), pending_.end(), [](const auto& a, const auto& b) {
                    // Waits for the same moment run in the order they were requested.
                    return a.at != b.at ? a.at < b.at : a.sequence < b.sequence;
                });
            if (next == pending_.end() || next->at > until) {
                break;
            }
            // The time moves to the action's own moment first, so a wait it requests counts from
            // there. In advance(12s), an action at 1.2 s that asks for 2 s more is due at 3.2 s,
            // not at 14 s.
            now_ = next->at;
            // The action is taken out and its entry erased before the call. An action that calls
            // after() may reallocate the vector, which would leave next dangling, and an entry
            // still in the list could run twice.
            auto action = std::move(next->action);
            pending_.erase(next);
            action();
        }
        // The remaining time passes even when no action was due, so successive calls add up.
        now_ = until;
    }

private:
    struct Pending {
        std::chrono::milliseconds at;
        int sequence;
        std::function<void()> action;
    };
    std::chrono::milliseconds now_{0};
    int sequence_ = 0;
    std::vector<Pending> pending_;
};

/// Records loads, stops and script runs; the test answers the scripts.
class ScriptedView final : public NotesWebView {
public:
    void load(const QUrl& url) override { loads.push_back(url); }
    void stop() override { ++stops; }
    // Keeps the callback instead of answering, so a test chooses when the result arrives, even
    // after a later attempt has begun.
    void runPageScript(ScriptResult done) override { scripts.push_back(std::move(done)); }
    std::optional<QUrl> url() const override { return shown; }

    std::vector<QUrl> loads;
    int stops = 0;
    std::vector<ScriptResult> scripts;
    // Stays empty until a test sets it; the fake does not derive it from load().
    std::optional<QUrl> shown;
};

/// A changelog page's script result whose section about 2.1 makes an excerpt.
const std::string changelog =
    R"({"title":"Changelog","blocks":[{"k":"h2","t":"Version 2.1"},)"
    R"({"k":"li","t":"Fixed the crash when the window was resized quickly."},)"
    R"({"k":"li","t":"The meters now follow the host's colour scheme."},)"
    R"({"k":"h2","t":"Version 2.0"},{"k":"li","t":"First release with the new engine and presets."}]})";

// A coordinator with its fakes, built but not begun, so each test decides when attempt 1 starts.
// Passing no version gives a target for which no excerpt can be looked up.
struct Sheet {
    explicit Sheet(std::optional<std::string> version = "2.1")
        : coordinator({"Pro Meter 2.1", std::move(version), *URL::parse("https://www.vendor.example/notes")},
                      load, view, clock, workspace) {}

    /// The first attempt's page finished loading.
    void finishLoad() {
        coordinator.didStartProvisionalNavigation();
        // The address is in place before didFinish(), as it would be in a real view;
        // load.current() is later expected to return it.
        view.shown = QUrl("https://www.vendor.example/notes");
        coordinator.didFinish();
    }
    ReleaseNotesPhase::Kind phase() const { return load.phase().kind(); }

    ReleaseNotesLoad load;
    ScriptedView view;
    ManualClock clock;
    testing::RecordingWorkspace workspace;
    // Declared last because it is constructed with the four members above: they must exist before
    // it and outlive it.
    Coordinator coordinator;
};

TEST(ReleaseNotesCoordinator, BeginLoadsThePageAndReloadStartsANewAttempt) {
    Sheet sheet;
    sheet.coordinator.begin();
    EXPECT_EQ(sheet.coordinator.attempt(), 1);
    ASSERT_EQ(sheet.view.loads, (std::vector<QUrl>{QUrl("https://www.vendor.example/notes")}));
    EXPECT_TRUE(sheet.load.isLoading());
    // begin() must leave a reload callback in the load, since the sheet's retry has no other link
    // to the coordinator in this test.
    ASSERT_TRUE(sheet.load.reload);
    sheet.load.retry();
    EXPECT_EQ(sheet.coordinator.attempt(), 2);
    EXPECT_EQ(sheet.view.loads.size(), 2U);
}

TEST(ReleaseNotesCoordinator, EachRowOfThePhaseTable) {
    using Kind = ReleaseNotesPhase::Kind;
    struct Row {
        const char* name;
        std::optional<std::string> version;
        // Runs after begin(), so times in a row count from the start of attempt 1.
        std::function<void(Sheet&)> events;
        Kind phase;
    };
    const Row rows[] = {
        {"a finished load without a version shows the page at once", std::nullopt,
         [](Sheet& s) { s.finishLoad(); }, Kind::page},
        {"a finished load waits 1.2 s before the script", "2.1",
         [](Sheet& s) {
             s.finishLoad();
             s.clock.advance(1199ms);
             EXPECT_TRUE(s.view.scripts.empty());
         },
         Kind::loading},
        {"the script's result with an excerpt shows the text", "2.1",
         [](Sheet& s) {
             s.finishLoad();
             s.clock.advance(1200ms);
             // A failed ASSERT returns from this lambda only: it protects the index below, and the
             // row's phase is still checked afterwards.
             ASSERT_EQ(s.view.scripts.size(), 1U);
             s.view.scripts[0](changelog);
         },
         Kind::text},
        {"a result without the version's section shows the page", "9.9",
         [](Sheet& s) {
             s.finishLoad();
             s.clock.advance(1200ms);
             // The changelog has sections for 2.1 and 2.0 only, so version 9.9 finds no excerpt
             // and the page is the fallback.
             s.view.scripts.at(0)(changelog);
         },
         Kind::page},
        {"a script that gave no text shows the page", "2.1",
         [](Sheet& s) {
             s.finishLoad();
             s.clock.advance(1200ms);
             s.view.scripts.at(0)(std::nullopt);
         },
         Kind::page},
        {"12 s after the attempt started the page shows", "2.1", [](Sheet& s) { s.clock.advance(12s); },
         Kind::page},
        {"11.9 s is not yet 12 s", "2.1", [](Sheet& s) { s.clock.advance(11900ms); }, Kind::loading},
        {"a response the view cannot show shows the page", "2.1",
         [](Sheet& s) {
             // An answer that cannot be displayed ends the loading as well as moving to the page.
             s.coordinator.cannotShow(QUrl("https://www.vendor.example/setup.pkg"));
             EXPECT_FALSE(s.load.isLoading());
         },
         Kind::page},
        {"a retry goes back to loading", "2.1",
         [](Sheet& s) {
             s.clock.advance(12s);
             s.load.retry();
         },
         Kind::loading},
    };
    for (const Row& row : rows) {
        // Each row gets its own sheet and clock, so no wait carries over into the next row.
        Sheet sheet(row.version);
        sheet.coordinator.begin();
        row.events(sheet);
        EXPECT_EQ(sheet.phase(), row.phase) << row.name;
    }
}

TEST(ReleaseNotesCoordinator, TheExcerptIsTheVersionsSection) {
    Sheet sheet;
    sheet.coordinator.begin();
    sheet.finishLoad();
    sheet.clock.advance(1200ms);
    sheet.view.scripts.at(0)(changelog);
    const auto& excerpt = sheet.load.phase().excerpt();
    ASSERT_TRUE(excerpt);
    EXPECT_EQ(excerpt->title, "Version 2.1");
    // The section runs from its heading to the next one: the "Version 2.1" heading becomes the
    // title, its two list items are the blocks, and "Version 2.0" ends it.
    EXPECT_EQ(excerpt->blocks.size(), 2U);
    EXPECT_EQ(sheet.load.current(), QUrl("https://www.vendor.example/notes"));
}

TEST(ReleaseNotesCoordinator, TextAndPageAreFinalForTheAttempt) {
    Sheet sheet;
    sheet.coordinator.begin();
    // No load event has arrived by 12 s, so the page is shown while it is still loading.
    sheet.clock.advance(12s);
    ASSERT_EQ(sheet.phase(), ReleaseNotesPhase::Kind::page);
    EXPECT_TRUE(sheet.load.isLoading()) << "a slow page shows as far as it has loaded";
    sheet.finishLoad();
    // Two seconds cover the 1.2 s wait that a finished load would otherwise put before the script.
    sheet.clock.advance(2s);
    EXPECT_TRUE(sheet.view.scripts.empty()) << "no excerpt once the page shows";
    EXPECT_EQ(sheet.phase(), ReleaseNotesPhase::Kind::page);
}

TEST(ReleaseNotesCoordinator, AnOlderAttemptsWaitsAndResultsChangeNothing) {
    Sheet sheet;
    sheet.coordinator.begin();
    sheet.finishLoad();
    sheet.clock.advance(1200ms);
    ASSERT_EQ(sheet.view.scripts.size(), 1U);
    // A copy of attempt 1's callback, kept so it can be answered once attempt 2 is running.
    auto lateResult = sheet.view.scripts[0];

    // The load fails, and "Try again" starts attempt 2 at 5 s.
    sheet.clock.advance(3800ms);
    sheet.coordinator.didFail(Coordinator::LoadError::failed);
    ASSERT_TRUE(sheet.load.failed());
    sheet.load.retry();
    EXPECT_FALSE(sheet.load.failed());
    lateResult(changelog);
    EXPECT_EQ(sheet.phase(), ReleaseNotesPhase::Kind::loading) << "attempt 1's script result";
    // This reaches 12 s on the clock, where attempt 1's wait falls due. It must see that its
    // attempt is over and leave the phase alone.
    sheet.clock.advance(7s);
    EXPECT_EQ(sheet.phase(), ReleaseNotesPhase::Kind::loading) << "attempt 1's 12 s have passed";
    // This reaches 17 s, when attempt 2's wait is due and does change the phase.
    sheet.clock.advance(5s);
    EXPECT_EQ(sheet.phase(), ReleaseNotesPhase::Kind::page) << "attempt 2's 12 s";
}

TEST(ReleaseNotesCoordinator, APendingWaitDoesNotCoverAFailure) {
    Sheet sheet;
    sheet.coordinator.begin();
    sheet.coordinator.didFail(Coordinator::LoadError::failed);
    sheet.clock.advance(12s);
    // Failure is kept apart from the phase: the phase stays at loading while failed() is set, and
    // the 12 s wait must change neither.
    EXPECT_EQ(sheet.phase(), ReleaseNotesPhase::Kind::loading);
    EXPECT_TRUE(sheet.load.failed());
}

TEST(ReleaseNotesCoordinator, OnlyRealFailuresPutTheCoverUp) {
    // A cancelled or interrupted load ends the loading state but is not reported as a failure.
    for (const auto error : {Coordinator::LoadError::cancelled, Coordinator::LoadError::interrupted}) {
        Sheet sheet;
        sheet.coordinator.begin();
        sheet.coordinator.didFail(error);
        EXPECT_FALSE(sheet.load.failed());
        EXPECT_FALSE(sheet.load.isLoading());
    }
    Sheet sheet;
    sheet.coordinator.begin();
    sheet.coordinator.didFail(Coordinator::LoadError::failed);
    EXPECT_TRUE(sheet.load.failed());
    sheet.coordinator.didStartProvisionalNavigation();
    EXPECT_FALSE(sheet.load.failed()) << "a new navigation takes the cover down";
    EXPECT_TRUE(sheet.load.isLoading());
}

TEST(ReleaseNotesCoordinator, APageNotLoadedWithin30SecondsFails) {
    Sheet slow;
    slow.coordinator.begin();
    // The limit is exact: nothing at 29,999 ms, failure at 30,000 ms. The page phase reached at 12
    // s does not count as loaded, so the time-out still applies, and it also stops the view.
    slow.clock.advance(29999ms);
    EXPECT_FALSE(slow.load.failed());
    slow.clock.advance(1ms);
    EXPECT_TRUE(slow.load.failed());
    EXPECT_EQ(slow.view.stops, 1);

    Sheet loaded;
    loaded.coordinator.begin();
    loaded.finishLoad();
    loaded.clock.advance(31s);
    EXPECT_FALSE(loaded.load.failed());
    EXPECT_EQ(loaded.view.stops, 0);

    // The retry's load has its own 30 s.
    Sheet retried;
    retried.coordinator.begin();
    retried.clock.advance(20s);
    retried.coordinator.didFail(Coordinator::LoadError::failed);
    retried.load.retry();
    // The clock stands at 40 s, past attempt 1's limit at 30 s, but attempt 2 began at 20 s and
    // runs until 50 s.
    retried.clock.advance(20s);
    EXPECT_FALSE(retried.load.failed()) << "attempt 1's time-out has passed";
    retried.clock.advance(10s);
    EXPECT_TRUE(retried.load.failed());
}

TEST(ReleaseNotesCoordinator, NavigationsFollowThePolicy) {
    using Navigation = Coordinator::Navigation;
    struct Case {
        const char* url;
        Navigation navigation;
        // False for a frame inside the page; neither subframe case opens anything outside.
        bool mainFrame;
        bool allowed;
        std::optional<LinkScope> opened;
    };
    const Case cases[] = {
        {"https://www.vendor.example/notes", Navigation::other, true, true, std::nullopt},
        {"https://vendor.example/support/2.1", Navigation::linkClicked, true, true, std::nullopt},
        {"https://forum.other.example/thread", Navigation::linkClicked, true, false, LinkScope::web},
        {"https://cdn.other.example/moved", Navigation::redirect, true, true, std::nullopt},
        {"http://www.vendor.example/old", Navigation::linkClicked, true, false, LinkScope::web},
        {"http://www.vendor.example/old", Navigation::other, true, false, std::nullopt},
        {"mailto:support@vendor.example", Navigation::linkClicked, true, false, LinkScope::webOrMail},
        {"mailto:support@vendor.example", Navigation::other, true, false, std::nullopt},
        {"file:///etc/passwd", Navigation::linkClicked, true, false, std::nullopt},
        {"data:text/html,<p>x</p>", Navigation::other, false, true, std::nullopt},
        {"http://ads.example/frame", Navigation::other, false, false, std::nullopt},
    };
    for (const Case& c : cases) {
        Sheet sheet;
        EXPECT_EQ(sheet.coordinator.decideNavigation(QUrl(c.url), c.navigation, c.mainFrame), c.allowed)
            << c.url;
        // Checks the count before the index below, and also that a refused address without a click
        // is dropped silently.
        ASSERT_EQ(sheet.workspace.opened.size(), c.opened ? 1U : 0U) << c.url;
        if (c.opened) {
            EXPECT_EQ(sheet.workspace.opened[0].url, QUrl(c.url));
            EXPECT_EQ(sheet.workspace.opened[0].scope, *c.opened) << c.url;
            EXPECT_TRUE(sheet.workspace.opened[0].handedOn) << c.url;
        }
    }
}

// A new window needs both a click and a web address. Plain http is accepted here, while a mail
// link, which an ordinary click would hand on, is not.
TEST(ReleaseNotesCoordinator, NewWindowsOpenInTheBrowserOnlyForClickedWebLinks) {
    Sheet sheet;
    sheet.coordinator.newWindowRequested(QUrl("https://other.example/a"), true);
    sheet.coordinator.newWindowRequested(QUrl("http://other.example/b"), true);
    sheet.coordinator.newWindowRequested(QUrl("https://popup.example/c"), false);
    sheet.coordinator.newWindowRequested(QUrl("ftp://files.example/d"), true);
    sheet.coordinator.newWindowRequested(QUrl("mailto:a@b.example"), true);
    EXPECT_EQ(sheet.workspace.handedOnURLs(),
              (std::vector<QUrl>{QUrl("https://other.example/a"), QUrl("http://other.example/b")}));
}

TEST(ReleaseNotesCoordinator, ADownloadGoesToTheBrowserOnlyAfterAClick) {
    using Navigation = Coordinator::Navigation;
    struct Case {
        const char* name;
        // The kinds of navigation before the download, in order. A click stays in force through a
        // redirect, but a later navigation of kind other cancels it.
        std::vector<Navigation> navigations;
        const char* download;
        bool opened;
    };
    const Case cases[] = {
        {"the notes page itself", {Navigation::other}, "https://www.vendor.example/setup.pkg", false},
        {"a clicked link",
         {Navigation::other, Navigation::linkClicked},
         "https://www.vendor.example/setup.pkg",
         true},
        {"a clicked link through a redirect",
         {Navigation::other, Navigation::linkClicked, Navigation::redirect},
         "https://www.vendor.example/files/setup.pkg",
         true},
        {"the page moving itself after a click",
         {Navigation::linkClicked, Navigation::other},
         "https://www.vendor.example/setup.pkg",
         false},
        {"a clicked plain-http download",
         {Navigation::linkClicked},
         "http://www.vendor.example/setup.pkg",
         false},
    };
    for (const Case& c : cases) {
        Sheet sheet;
        sheet.coordinator.begin();
        for (const Navigation navigation : c.navigations) {
            // The same https page on the vendor's site is used each time, so these steps open
            // nothing themselves, and whatever is recorded must come from cannotShow().
            ASSERT_TRUE(sheet.coordinator.decideNavigation(QUrl("https://www.vendor.example/page"),
                                                           navigation, true));
        }
        sheet.coordinator.cannotShow(QUrl(c.download));
        EXPECT_EQ(sheet.workspace.opened.size(), c.opened ? 1U : 0U) << c.name;
        EXPECT_EQ(sheet.phase(), ReleaseNotesPhase::Kind::page) << c.name;
        // Passes both the 12 s wait and the 30 s time-out; neither may turn a download into a
        // failed load.
        sheet.clock.advance(31s);
        EXPECT_FALSE(sheet.load.failed()) << c.name << ": the attempt was answered";
    }
}

TEST(ReleaseNotesCoordinator, ADelayedStepAfterTheSheetClosedDoesNothing) {
    ManualClock clock;
    ReleaseNotesLoad load;
    ScriptedView view;
    testing::RecordingWorkspace workspace;
    // Held by pointer so it can be destroyed while the clock, the load and the view live on, as
    // pending waits may outlast a closed sheet.
    auto coordinator = std::make_unique<Coordinator>(
        ReleaseNotesTarget{"Notes", "2.1", *URL::parse("https://vendor.example/")}, load, view, clock,
        workspace);
    coordinator->begin();
    coordinator->didFinish();
    // Copied so that it can still be called after the coordinator is gone.
    auto reload = load.reload;
    coordinator.reset();
    // The 1.2 s, 12 s and 30 s waits all fall due now. Their actions, like reload() below, must
    // notice that the coordinator no longer exists and not touch it.
    clock.advance(31s);
    reload();
    EXPECT_TRUE(view.scripts.empty());
    EXPECT_EQ(view.loads.size(), 1U);
    EXPECT_EQ(load.phase().kind(), ReleaseNotesPhase::Kind::loading);
    EXPECT_FALSE(load.failed());
}

TEST(ReleaseNotesCoordinator, WithoutTheWebEngineModuleTheLoadFails) {
    // An empty folder, so the lookup for the module finds nothing.
    const QTemporaryDir noModule;
    QWidget sheet;
    NotesWebWidget* const view = makeNotesWebView(&sheet, noModule.path());
    ReleaseNotesLoad load;
    ManualClock clock;
    testing::RecordingWorkspace workspace;
    Coordinator coordinator({"Pro Meter 2.1", "2.1", *URL::parse("https://www.vendor.example/notes")}, load,
                            *view, clock, workspace);
    view->setEvents(&coordinator);
    coordinator.begin();
    // Waits in real time with events running, while the manual clock stands still, so the failure
    // has to come from the view and not from the 30 s time-out.
    EXPECT_TRUE(QTest::qWaitFor([&] { return load.failed(); }));
    EXPECT_FALSE(view->url());
    // The view belongs to an object declared before the coordinator and so outlives it; its
    // pointer to the coordinator is cleared first.
    view->setEvents(nullptr);
}

} // namespace
} // namespace td
