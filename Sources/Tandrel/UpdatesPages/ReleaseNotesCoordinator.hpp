#pragma once
// What the release-notes sheet does with its web view: it loads the notes page, decides each
// navigation, new window and download, and times the attempt. A finished load is read 1.2 seconds
// later with the page script and shown as an excerpt when the section about the version is found;
// otherwise, and at the latest 12 seconds after the attempt started, the page itself shows. A page
// that has not loaded 30 seconds after it was asked for counts as failed. Every delayed step
// belongs to one attempt and changes nothing once a retry has started another.

#include "Tandrel/UpdatesPages/NotesWebEngine.hpp"
#include "Tandrel/UpdatesPages/NotesWebView.hpp"
#include "Tandrel/UpdatesPages/ReleaseNotesLoad.hpp"
#include "Tandrel/UpdatesPages/ReleaseNotesTarget.hpp"

#include <QUrl>
#include <chrono>
#include <memory>
#include <optional>

namespace td {

class Workspace;

class ReleaseNotesCoordinator final : public NotesWebEvents {
public:
    using Navigation = NotesWebEvents::Navigation;
    using LoadError = NotesWebEvents::LoadError;

    static constexpr std::chrono::milliseconds scriptDelay{1200};
    static constexpr std::chrono::milliseconds pageDelay{12'000};
    static constexpr std::chrono::milliseconds requestTimeout{30'000};

    /// Everything given must outlive the coordinator.
    ReleaseNotesCoordinator(ReleaseNotesTarget target, ReleaseNotesLoad& load, NotesWebView& view,
                            NotesClock& clock, Workspace& workspace);
    ReleaseNotesCoordinator(const ReleaseNotesCoordinator&) = delete;
    ReleaseNotesCoordinator& operator=(const ReleaseNotesCoordinator&) = delete;

    const ReleaseNotesTarget& target() const noexcept { return target_; }
    /// The number of the current attempt; 0 before the first.
    int attempt() const noexcept { return attempt_; }

    /// Makes the load's `reload` load the page again, then starts the first attempt. Once, when the
    /// content is first shown.
    void begin();
    /// Starts an attempt: the page shows at the latest `pageDelay` from now, unless it failed.
    void startWaiting();

    // What the web view reports.

    /// Whether the web view may follow a navigation to `url`; one for the browser is handed to the
    /// workspace and cancelled.
    bool decideNavigation(const QUrl& url, Navigation navigation, bool mainFrame) override;
    /// The page asked for a new window, which is never made: a clicked http or https link goes to
    /// the browser, anything else is ignored.
    void newWindowRequested(const QUrl& url, bool userInitiated) override;
    /// The main frame received content the view cannot show (the caller cancels it). It goes to the
    /// browser only when it is https and the navigation that led to it was a click (a page must
    /// not start a download by itself); the page phase shows.
    void cannotShow(const QUrl& url) override;
    void didStartProvisionalNavigation() override;
    /// The address of the page in the view changed.
    void urlChanged(const QUrl& url) override;
    void didFinish() override;
    void didFail(LoadError error) override;

private:
    /// Loads the target's page for the current attempt, with its time-out.
    void loadPage();
    void readText();
    void showScriptResult(const std::optional<std::string>& result);
    void fail(LoadError error);
    /// Whether an action scheduled for attempt `mine` may still act, in the loading phase.
    bool stillLoading(int mine) const;
    /// Runs `action` after `delay` unless the coordinator is gone by then.
    void after(std::chrono::milliseconds delay, std::function<void()> action);

    const ReleaseNotesTarget target_;
    ReleaseNotesLoad& load_;
    NotesWebView& view_;
    NotesClock& clock_;
    Workspace& workspace_;
    int attempt_ = 0;
    /// Whether the current attempt's page has loaded, failed or been answered otherwise.
    bool settled_ = false;
    /// Whether the main frame's last navigation (through its redirects) began with a click.
    bool clickedNavigation_ = false;
    /// Held weakly by every delayed action.
    const std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};

} // namespace td
