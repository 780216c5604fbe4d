/*
 * Passes each navigation to the events object, reduced to link, redirect or other, and supplies no
 * page for new windows. Until setEvents has been called every navigation is refused, so that call
 * has to come before the first load.
 */
#include "TandrelNotesWeb/ReleaseNotesPage.hpp"

namespace td {
namespace {

NotesWebEvents::Navigation navigationOf(QWebEnginePage::NavigationType type) {
    switch (type) {
    case QWebEnginePage::NavigationTypeLinkClicked:
        return NotesWebEvents::Navigation::linkClicked;
    case QWebEnginePage::NavigationTypeRedirect:
        return NotesWebEvents::Navigation::redirect;
    default:
        return NotesWebEvents::Navigation::other;
    }
}

} // namespace

// The profile is used, not owned, and must outlive the page.
ReleaseNotesPage::ReleaseNotesPage(QWebEngineProfile& profile) : QWebEnginePage(&profile) {}

bool ReleaseNotesPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
    return events_ != nullptr && events_->decideNavigation(url, navigationOf(type), isMainFrame);
}

QWebEnginePage* ReleaseNotesPage::createWindow(WebWindowType) {
    return nullptr;
}

} // namespace td
