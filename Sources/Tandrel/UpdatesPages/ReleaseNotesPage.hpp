#pragma once
// The web page of the release-notes sheet: asks the coordinator about every navigation and never
// makes a window of its own.

#include <QWebEnginePage>

namespace td {

class ReleaseNotesCoordinator;

class ReleaseNotesPage final : public QWebEnginePage {
    Q_OBJECT

public:
    explicit ReleaseNotesPage(QWebEngineProfile& profile);

    /// Where decisions are asked; none refuses every navigation.
    void setCoordinator(ReleaseNotesCoordinator* coordinator) { coordinator_ = coordinator; }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    /// No second page, ever.
    QWebEnginePage* createWindow(WebWindowType type) override;

private:
    ReleaseNotesCoordinator* coordinator_ = nullptr;
};

} // namespace td
