/*
 * Drives the loading of one release-notes page and decides whether the sheet shows an excerpt read
 * from it or the page itself. After begin, the view's reports and the clock's timers change the
 * shared load object; the loading phase ends with the script's result, the page delay or content
 * that cannot be shown, whichever comes first. Each load has its own attempt number, which lets
 * timers and script results of an earlier load be recognised and dropped. Callbacks that may
 * arrive late also hold a weak reference to alive_, so they do nothing once the coordinator is
 * gone.
 */
#include "Tandrel/UpdatesPages/ReleaseNotesCoordinator.hpp"

#include "TDApp/ReleaseNotes/ReleaseNotesPolicy.hpp"
#include "TDApp/ReleaseNotes/ReleaseNotesText.hpp"
#include "Tandrel/Desktop/Workspace.hpp"

#include <string>
#include <utility>

namespace td {
namespace {

QUrl qUrl(const URL& url) {
    return QUrl::fromEncoded(QByteArray::fromStdString(url.text()), QUrl::StrictMode);
}

std::optional<std::string> addressOf(const QUrl& url) {
    if (url.isEmpty()) {
        return std::nullopt;
    }
    return url.toEncoded().toStdString();
}

bool isWeb(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("https") || scheme == QLatin1String("http");
}

} // namespace

ReleaseNotesCoordinator::ReleaseNotesCoordinator(ReleaseNotesTarget target, ReleaseNotesLoad& load,
                                                 NotesWebView& view, NotesClock& clock, Workspace& workspace)
    : target_(std::move(target)), load_(load), view_(view), clock_(clock), workspace_(workspace) {}

void ReleaseNotesCoordinator::after(std::chrono::milliseconds delay, std::function<void()> action) {
    // The clock can hold an action longer than the coordinator lives. The action may use this only
    // because the token is checked first, and both happen on the main thread.
    clock_.after(delay, [alive = std::weak_ptr<const bool>(alive_), action = std::move(action)] {
        if (!alive.expired()) {
            action();
        }
    });
}

void ReleaseNotesCoordinator::begin() {
    load_.reload = [this, alive = std::weak_ptr<const bool>(alive_)] {
        if (!alive.expired()) {
            // The order matters: startWaiting raises the attempt number, and loadPage ties its
            // timeout to that number.
            startWaiting();
            loadPage();
        }
    };
    startWaiting();
    loadPage();
}

void ReleaseNotesCoordinator::startWaiting() {
    // If a reload raises the number from 1 to 2, the timer of attempt 1 still compares with 1 and
    // does nothing.
    const int mine = ++attempt_;
    after(pageDelay, [this, mine] {
        if (stillLoading(mine) && !load_.failed()) {
            load_.setPhase(ReleaseNotesPhase::page());
        }
    });
}

void ReleaseNotesCoordinator::loadPage() {
    const int mine = attempt_;
    // Both flags are reset before the load call, so that whatever the view reports from then on
    // belongs to the new attempt.
    settled_ = false;
    clickedNavigation_ = false;
    view_.load(qUrl(target_.url));
    after(requestTimeout, [this, mine] {
        // This tests settled_ and not the phase, because the page may already be on show after the
        // page delay while its load is still unfinished.
        if (attempt_ == mine && !settled_) {
            view_.stop();
            fail(LoadError::failed);
        }
    });
}

bool ReleaseNotesCoordinator::stillLoading(int mine) const {
    return attempt_ == mine && load_.phase().kind() == ReleaseNotesPhase::Kind::loading;
}

bool ReleaseNotesCoordinator::decideNavigation(const QUrl& url, Navigation navigation, bool mainFrame) {
    const auto address = addressOf(url);
    const bool clicked = navigation == Navigation::linkClicked;
    const auto decision = ReleaseNotesPolicy::decide(
        address ? std::optional<std::string_view>(*address) : std::nullopt, clicked, mainFrame, target_.url);
    switch (decision) {
    case ReleaseNotesNavigation::allow:
        // A redirect keeps the value of the navigation that led to it, so a clicked link that is
        // redirected to a file still counts as clicked in cannotShow. Navigations in subframes
        // leave it alone.
        if (mainFrame && navigation != Navigation::redirect) {
            clickedNavigation_ = clicked;
        }
        return true;
    case ReleaseNotesNavigation::openInBrowser: {
        // The wider scope is given only to mail addresses; other addresses must pass as web links.
        const bool mail = url.scheme().compare(QLatin1String("mailto"), Qt::CaseInsensitive) == 0;
        workspace_.open(url, mail ? LinkScope::webOrMail : LinkScope::web);
        return false;
    }
    case ReleaseNotesNavigation::cancel:
        break;
    }
    return false;
}

void ReleaseNotesCoordinator::newWindowRequested(const QUrl& url, bool userInitiated) {
    // Windows that a page opens without a user's action are ignored, as are addresses other than
    // http and https.
    if (userInitiated && isWeb(url)) {
        workspace_.open(url);
    }
}

void ReleaseNotesCoordinator::cannotShow(const QUrl& url) {
    // Only content reached through a clicked link goes on to the browser; if the sheet's own first
    // address cannot be shown, no browser opens unasked.
    if (clickedNavigation_ && url.scheme().toLower() == QLatin1String("https")) {
        workspace_.open(url);
    }
    // Content that cannot be shown ends the load without a failure: the timeout finds it settled,
    // and a sheet still waiting moves on to the page.
    settled_ = true;
    load_.setIsLoading(false);
    if (load_.phase().kind() == ReleaseNotesPhase::Kind::loading) {
        load_.setPhase(ReleaseNotesPhase::page());
    }
}

void ReleaseNotesCoordinator::didStartProvisionalNavigation() {
    load_.setIsLoading(true);
    load_.setFailed(false);
}

void ReleaseNotesCoordinator::urlChanged(const QUrl& url) {
    load_.setShown(url.isEmpty() ? std::nullopt : std::optional(url));
}

void ReleaseNotesCoordinator::didFinish() {
    settled_ = true;
    load_.setIsLoading(false);
    load_.setCurrent(view_.url());
    readText();
}

void ReleaseNotesCoordinator::readText() {
    // Pages the user reaches later also finish loading, and they must not replace what the sheet
    // already shows.
    if (load_.phase().kind() != ReleaseNotesPhase::Kind::loading) {
        return;
    }
    // The excerpt is looked up by version, so without one there is nothing to search for.
    if (!target_.version) {
        load_.setPhase(ReleaseNotesPhase::page());
        return;
    }
    const int mine = attempt_;
    after(scriptDelay, [this, mine] {
        if (!stillLoading(mine)) {
            return;
        }
        // The result bypasses the guarded timer, so it needs its own check of alive_. It may also
        // come after the page delay has shown the page, or after a reload, and is then dropped.
        view_.runPageScript(
            [this, mine, alive = std::weak_ptr<const bool>(alive_)](std::optional<std::string> result) {
                if (!alive.expired() && stillLoading(mine)) {
                    showScriptResult(result);
                }
            });
    });
}

void ReleaseNotesCoordinator::showScriptResult(const std::optional<std::string>& result) {
    // A missing result is treated as a page without blocks. The version is present here, because
    // readText returns early without one.
    const auto blocks = result ? ReleaseNotesText::decode(*result) : std::vector<NotesBlock>{};
    auto excerpt = ReleaseNotesText::excerpt(blocks, *target_.version);
    load_.setPhase(excerpt ? ReleaseNotesPhase::text(std::move(*excerpt)) : ReleaseNotesPhase::page());
}

void ReleaseNotesCoordinator::didFail(LoadError error) {
    fail(error);
}

void ReleaseNotesCoordinator::fail(LoadError error) {
    load_.setIsLoading(false);
    // A cancelled or interrupted load only clears the loading indicator. It stays unsettled, so
    // the timeout still covers a navigation that replaces it.
    if (error != LoadError::failed) {
        return;
    }
    settled_ = true;
    load_.setFailed(true);
}

} // namespace td
