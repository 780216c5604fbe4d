#pragma once
// The release-notes sheet's web engine, which lives in a module of its own that the application
// loads when the first sheet opens: a web engine's libraries cost a launch tens of milliseconds and
// tens of megabytes that most runs never use. The module and the application meet only through
// these interfaces, so it calls nothing of the application's but its virtual functions.

#include "Tandrel/UpdatesPages/NotesWebView.hpp"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <QtPlugin>

namespace td {

/// What the web view reports of its page, and asks of it.
class NotesWebEvents {
public:
    /// How a navigation came about.
    enum class Navigation { linkClicked, redirect, other };
    /// Why a load ended without the page: replaced or cancelled (also by the policies here),
    /// interrupted by a change of policy, or any real failure.
    enum class LoadError { cancelled, interrupted, failed };

    virtual ~NotesWebEvents() = default;
    /// Whether the web view may follow a navigation to `url`.
    virtual bool decideNavigation(const QUrl& url, Navigation navigation, bool mainFrame) = 0;
    /// The page asked for a new window, which is never made.
    virtual void newWindowRequested(const QUrl& url, bool userInitiated) = 0;
    /// The main frame received content the view cannot show; the view has cancelled it.
    virtual void cannotShow(const QUrl& url) = 0;
    virtual void didStartProvisionalNavigation() = 0;
    /// The address of the page in the view changed.
    virtual void urlChanged(const QUrl& url) = 0;
    virtual void didFinish() = 0;
    virtual void didFail(LoadError error) = 0;

protected:
    NotesWebEvents() = default;
    NotesWebEvents(const NotesWebEvents&) = default;
    NotesWebEvents& operator=(const NotesWebEvents&) = default;
};

/// The web view as a widget of the sheet.
class NotesWebWidget : public QWidget, public NotesWebView {
public:
    using QWidget::QWidget;
    /// Where the view's reports go; none refuses every navigation and reports nothing.
    virtual void setEvents(NotesWebEvents* events) = 0;
    /// Accepts the server certificate of this PEM text although no authority the engine trusts
    /// vouches for it: for pages of a test server only.
    virtual void trustCertificate(QByteArray pem) = 0;
};

/// The module's entry: makes web views.
class NotesWebEngine {
public:
    virtual ~NotesWebEngine() = default;
    /// A web view owned by `parent`, which runs `pageScript` as the page script.
    virtual NotesWebWidget* makeView(QWidget* parent, QString pageScript) = 0;

protected:
    NotesWebEngine() = default;
    NotesWebEngine(const NotesWebEngine&) = default;
    NotesWebEngine& operator=(const NotesWebEngine&) = default;
};

} // namespace td

#define TD_NOTES_WEB_ENGINE_IID "org.tandrel.NotesWebEngine/1"
Q_DECLARE_INTERFACE(td::NotesWebEngine, TD_NOTES_WEB_ENGINE_IID)
