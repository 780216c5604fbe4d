#include "Tandrel/UpdatesPages/NotesWebLoading.hpp"

#include "TDApp/ReleaseNotes/ReleaseNotesText.hpp"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QPluginLoader>
#include <QTimer>
#include <QtDebug>
#include <QtGui/private/qopenglcontext_p.h>

namespace td {
namespace {

/// The view of a program whose web engine cannot be loaded: every load fails.
class UnavailableNotesWeb final : public NotesWebWidget {
public:
    using NotesWebWidget::NotesWebWidget;

    void setEvents(NotesWebEvents* events) override { events_ = events; }
    void trustCertificate(QByteArray) override {}
    void load(const QUrl&) override {
        QTimer::singleShot(0, this, [this] {
            if (events_ != nullptr) {
                events_->didFail(NotesWebEvents::LoadError::failed);
            }
        });
    }
    void stop() override {}
    void runPageScript(ScriptResult done) override { done(std::nullopt); }
    std::optional<QUrl> url() const override { return std::nullopt; }

private:
    NotesWebEvents* events_ = nullptr;
};

/// The graphics context that the web engine shares with its views. An application usually has Qt
/// make it when the application starts, which loads the graphics drivers into every launch; it is
/// made here, as Qt would make it, when the engine first loads.
void shareGraphicsContexts() {
    if (QOpenGLContext::globalShareContext() != nullptr) {
        return;
    }
    auto* const context = new QOpenGLContext(qApp);
    context->setFormat(QSurfaceFormat::defaultFormat());
    context->create();
    qt_gl_set_global_share_context(context);
}

/// The module's engine, loaded once per process: Qt keeps a loaded module's entry object for the
/// rest of the run, and every loader of the same file shares it.
NotesWebEngine* loadedEngine(const QString& folder) {
    shareGraphicsContexts();
    QPluginLoader loader(folder + QStringLiteral("/TandrelNotesWeb"));
    auto* const engine = qobject_cast<NotesWebEngine*>(loader.instance());
    if (engine == nullptr) {
        qWarning().noquote() << "The release notes cannot show pages:" << loader.errorString();
    }
    return engine;
}

} // namespace

QString notesWebModuleFolder() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../lib/tandrel");
}

NotesWebWidget* makeNotesWebView(QWidget* parent, const QString& moduleFolder) {
    NotesWebEngine* const engine = loadedEngine(moduleFolder);
    if (engine == nullptr) {
        return new UnavailableNotesWeb(parent);
    }
    const auto script = QString::fromUtf8(ReleaseNotesText::script.data(),
                                          static_cast<qsizetype>(ReleaseNotesText::script.size()));
    return engine->makeView(parent, script);
}

} // namespace td
