/*
 * Translates Qt's navigation types into the coordinator's own and lets its answer decide whether
 * the engine follows a request.
 */
#include "Tandrel/UpdatesPages/ReleaseNotesPage.hpp"

#include "Tandrel/UpdatesPages/ReleaseNotesCoordinator.hpp"

namespace td {
namespace {

ReleaseNotesCoordinator::Navigation navigationOf(QWebEnginePage::NavigationType type) {
    switch (type) {
    case QWebEnginePage::NavigationTypeLinkClicked:
        return ReleaseNotesCoordinator::Navigation::linkClicked;
    case QWebEnginePage::NavigationTypeRedirect:
        return ReleaseNotesCoordinator::Navigation::redirect;
    // Typed addresses, submitted forms, reloads and steps back or forward all end up here, so none
    // of them is reported to the coordinator as a click.
    default:
        return ReleaseNotesCoordinator::Navigation::other;
    }
}

} // namespace

ReleaseNotesPage::ReleaseNotesPage(QWebEngineProfile& profile) : QWebEnginePage(&profile) {}

bool ReleaseNotesPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
    return coordinator_ != nullptr && coordinator_->decideNavigation(url, navigationOf(type), isMainFrame);
}

QWebEnginePage* ReleaseNotesPage::createWindow(WebWindowType) {
    return nullptr;
}

} // namespace td
