/*
 * Shows a web page in an off-the-record profile of its own and turns the engine's signals into
 * calls on one NotesWebEvents receiver. The same receiver decides navigations through the page, so
 * setEvents has to come before load; without it navigations are refused and reports are dropped.
 * Downloads are cancelled and certificate errors answered here, whether or not a receiver is set.
 */
#include "TandrelNotesWeb/ReleaseNotesWeb.hpp"

#include "TandrelNotesWeb/ReleaseNotesPage.hpp"

#include <QSslCertificate>
#include <QVBoxLayout>
#include <QWebEngineCertificateError>
#include <QWebEngineDownloadRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace td {
namespace {

/// The engine's code of a load that was aborted: replaced by another navigation, refused by a
/// policy, or turned into a download.
constexpr int abortedLoad = -3;

using LoadError = NotesWebEvents::LoadError;

} // namespace

// page_ is built from *profile_, so the class has to declare profile_ before page_. Members are
// destroyed in reverse order, which then also lets the profile outlive the page.
ReleaseNotesWeb::ReleaseNotesWeb(QWidget* parent, QString pageScript)
    : NotesWebWidget(parent), profile_(std::make_unique<QWebEngineProfile>()),
      page_(std::make_unique<ReleaseNotesPage>(*profile_)), view_(std::make_unique<QWebEngineView>()),
      pageScript_(std::move(pageScript)) {
    setObjectName(QStringLiteral("notes-web"));
    QWebEngineSettings& settings = *page_->settings();
    settings.setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings.setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings.setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    view_->setPage(page_.get());
    auto* const layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The layout makes the view a child of this widget although a unique_ptr holds it. That is no
    // double delete: members are destroyed before the QWidget base deletes its remaining children.
    layout->addWidget(view_.get());
    connectPage();
}

ReleaseNotesWeb::~ReleaseNotesWeb() {
    // Tearing down the page can still send signals; with the receiver cleared first, none of them
    // reaches it.
    setEvents(nullptr);
}

void ReleaseNotesWeb::connectPage() {
    connect(page_.get(), &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
        if (events_ == nullptr) {
            return;
        }
        switch (info.status()) {
        case QWebEngineLoadingInfo::LoadStartedStatus:
            events_->didStartProvisionalNavigation();
            break;
        case QWebEngineLoadingInfo::LoadSucceededStatus:
            events_->didFinish();
            break;
        case QWebEngineLoadingInfo::LoadStoppedStatus:
            events_->didFail(LoadError::cancelled);
            break;
        case QWebEngineLoadingInfo::LoadFailedStatus:
            if (info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain) {
                // The server answered with a page of its own, which shows like any other.
                events_->didFinish();
            } else {
                // Code -3 is reported as cancelled, so a load replaced by another navigation
                // doesn't count as an error; a host that can't be found has another code and is
                // reported as failed.
                events_->didFail(info.errorCode() == abortedLoad ? LoadError::cancelled : LoadError::failed);
            }
            break;
        }
    });
    connect(page_.get(), &QWebEnginePage::urlChanged, this, [this](const QUrl& url) {
        if (events_ != nullptr) {
            events_->urlChanged(url);
        }
    });
    // The page's createWindow returns null, so the address of a wanted window goes to the
    // receiver, along with whether the user asked for it.
    connect(page_.get(), &QWebEnginePage::newWindowRequested, this,
            [this](QWebEngineNewWindowRequest& request) {
                if (events_ != nullptr) {
                    events_->newWindowRequested(request.requestedUrl(), request.isUserInitiated());
                }
            });
    connect(profile_.get(), &QWebEngineProfile::downloadRequested, this,
            [this](QWebEngineDownloadRequest* download) {
                // Both values are read before cancel(), so the report below doesn't depend on the
                // request's state afterwards. Saving the page is cancelled too but not reported,
                // since its address is one the view can show.
                const QUrl url = download->url();
                const bool savesPage = download->isSavePageDownload();
                download->cancel();
                if (events_ != nullptr && !savesPage) {
                    events_->cannotShow(url);
                }
            });
    connect(page_.get(), &QWebEnginePage::certificateError, this,
            [this](const QWebEngineCertificateError& error) {
                // The signal hands over a const reference, while accepting and rejecting need a
                // mutable object. Copies share their state, so an answer given to the copy counts
                // for the original.
                QWebEngineCertificateError answer = error;
                const auto chain = answer.certificateChain();
                // Only the first certificate of the chain, the server's own, is compared. With
                // none set, or an empty chain, the error is always rejected.
                if (!trustedCertificate_.isEmpty() && !chain.isEmpty() &&
                    chain.first().toPem() == trustedCertificate_) {
                    answer.acceptCertificate();
                } else {
                    answer.rejectCertificate();
                }
            });
}

void ReleaseNotesWeb::setEvents(NotesWebEvents* events) {
    // Both pointers change together, as the signals use this one and navigation decisions use the
    // page's. The receiver isn't owned, so it has to be cleared here before it goes away.
    events_ = events;
    page_->setEvents(events);
}

void ReleaseNotesWeb::trustCertificate(QByteArray pem) {
    const auto certificates = QSslCertificate::fromData(pem, QSsl::Pem);
    // Parsing and writing the PEM again gives both sides of the later comparison the same form,
    // whatever line breaks or text surrounded the input. Only the first certificate counts, and
    // data without one clears the earlier setting.
    trustedCertificate_ = certificates.isEmpty() ? QByteArray() : certificates.first().toPem();
}

void ReleaseNotesWeb::load(const QUrl& url) {
    page_->load(url);
}

void ReleaseNotesWeb::stop() {
    page_->triggerAction(QWebEnginePage::Stop);
}

void ReleaseNotesWeb::runPageScript(ScriptResult done) {
    // The script runs in a world apart from the page's own scripts: it sees the same document but
    // not their variables. The result arrives later through the callback, and anything but a
    // string, such as null or a number, becomes nullopt.
    page_->runJavaScript(pageScript_, QWebEngineScript::ApplicationWorld,
                         [done = std::move(done)](const QVariant& result) {
                             if (result.typeId() == QMetaType::QString) {
                                 done(result.toString().toStdString());
                             } else {
                                 done(std::nullopt);
                             }
                         });
}

std::optional<QUrl> ReleaseNotesWeb::url() const {
    const QUrl url = page_->url();
    // Before the first load the page's address is empty, which is reported as none.
    return url.isEmpty() ? std::nullopt : std::optional(url);
}

} // namespace td
