#pragma once
// The release-notes sheet's web view on Qt WebEngine: a private, off-the-record profile of its own
// (no cookies, caches or storage outlive it), no windows opened by scripts, no access to local
// files from the page, and the page script run in the application's own world. Every navigation,
// new window and download is put to the sheet; loading is reported to it.

#include "Tandrel/UpdatesPages/NotesWebEngine.hpp"

#include <QByteArray>
#include <QString>
#include <memory>

class QWebEngineProfile;
class QWebEngineView;

namespace td {

class ReleaseNotesPage;

class ReleaseNotesWeb final : public NotesWebWidget {
    Q_OBJECT

public:
    ReleaseNotesWeb(QWidget* parent, QString pageScript);
    ~ReleaseNotesWeb() override;

    void setEvents(NotesWebEvents* events) override;
    void trustCertificate(QByteArray pem) override;

    void load(const QUrl& url) override;
    void stop() override;
    void runPageScript(ScriptResult done) override;
    std::optional<QUrl> url() const override;

private:
    void connectPage();

    // Destroyed in reverse order: the view, then its page, then their profile.
    std::unique_ptr<QWebEngineProfile> profile_;
    std::unique_ptr<ReleaseNotesPage> page_;
    std::unique_ptr<QWebEngineView> view_;
    const QString pageScript_;
    NotesWebEvents* events_ = nullptr;
    QByteArray trustedCertificate_;
};

} // namespace td
