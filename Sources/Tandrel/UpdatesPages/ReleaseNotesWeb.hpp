#pragma once
// The release-notes sheet's web view on Qt WebEngine: a private, off-the-record profile of its own
// (no cookies, caches or storage outlive it), no windows opened by scripts, no access to local
// files from the page, and the page script run in the application's own world. Every navigation,
// new window and download is put to the sheet's coordinator; loading is reported to it.

#include "Tandrel/UpdatesPages/NotesWebView.hpp"

#include <QByteArray>
#include <QWidget>
#include <memory>

class QWebEngineProfile;
class QWebEngineView;

namespace td {

class ReleaseNotesCoordinator;
class ReleaseNotesPage;

class ReleaseNotesWeb final : public QWidget, public NotesWebView {
    Q_OBJECT

public:
    explicit ReleaseNotesWeb(QWidget* parent = nullptr);
    ~ReleaseNotesWeb() override;

    /// Where the view's reports go; none refuses every navigation and reports nothing.
    void setCoordinator(ReleaseNotesCoordinator* coordinator);
    /// Accepts the server certificate of this PEM text although no authority the engine trusts
    /// vouches for it: for pages of a test server only.
    void trustCertificate(QByteArray pem);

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
    ReleaseNotesCoordinator* coordinator_ = nullptr;
    QByteArray trustedCertificate_;
};

} // namespace td
