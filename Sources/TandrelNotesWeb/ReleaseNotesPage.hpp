#pragma once
// The web page of the release-notes sheet: asks the sheet about every navigation and never makes a
// window of its own.

#include "Tandrel/UpdatesPages/NotesWebEngine.hpp"

#include <QWebEnginePage>

namespace td {

class ReleaseNotesPage final : public QWebEnginePage {
    Q_OBJECT

public:
    explicit ReleaseNotesPage(QWebEngineProfile& profile);

    /// Where decisions are asked; none refuses every navigation.
    void setEvents(NotesWebEvents* events) { events_ = events; }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    /// No second page, ever.
    QWebEnginePage* createWindow(WebWindowType type) override;

private:
    NotesWebEvents* events_ = nullptr;
};

} // namespace td
