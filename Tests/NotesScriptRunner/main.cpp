// Test program: loads each page file given on the command line in Qt WebEngine (offscreen) and
// prints, one line per page, what the release-notes page script returns there.
// Exit status: 0 when every page gave a text; 2 a page failed to load; 3 the script gave no text;
// 10 the engine loaded nothing within the time limit (it could not start on this machine).

#include "TDApp/ReleaseNotes/ReleaseNotesText.hpp"

#include <QGuiApplication>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <cstdio>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
// In sanitizer builds: the engine's own library frees some objects with a mismatched size and keeps
// memory until exit. Those are findings in the engine, not in our code, so this program alone does
// not report them.
extern "C" const char* __asan_default_options() {
    return "new_delete_type_mismatch=0:detect_leaks=0";
}
#endif

namespace {

constexpr int pageTimeLimitMilliseconds = 60'000;

class Runner {
public:
    Runner(QGuiApplication& app, QStringList files) : app_(app), files_(std::move(files)) {
        QObject::connect(&page_, &QWebEnginePage::loadFinished, [this](bool ok) { loaded(ok); });
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, [this] { app_.exit(loadedAny_ ? 3 : 10); });
    }

    void next() {
        if (index_ == files_.size()) {
            app_.exit(0);
            return;
        }
        timer_.start(pageTimeLimitMilliseconds);
        page_.load(QUrl::fromLocalFile(files_[index_]));
    }

private:
    void loaded(bool ok) {
        if (!ok) {
            std::fprintf(stderr, "the page %s did not load\n", qPrintable(files_[index_]));
            app_.exit(2);
            return;
        }
        loadedAny_ = true;
        const auto script = QString::fromUtf8(td::ReleaseNotesText::script.data(),
                                              static_cast<qsizetype>(td::ReleaseNotesText::script.size()));
        page_.runJavaScript(script, [this](const QVariant& result) {
            if (result.typeId() != QMetaType::QString) {
                std::fprintf(stderr, "the script gave no text on %s\n", qPrintable(files_[index_]));
                app_.exit(3);
                return;
            }
            const QByteArray line = result.toString().toUtf8();
            std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stdout);
            std::fputc('\n', stdout);
            ++index_;
            next();
        });
    }

    QGuiApplication& app_;
    QStringList files_;
    QWebEnginePage page_;
    QTimer timer_;
    qsizetype index_ = 0;
    bool loadedAny_ = false;
};

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The engine refuses to run its sandbox as root; this program only ever loads local test pages.
    if (geteuid() == 0) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QGuiApplication app(argc, argv);
    QStringList files = QCoreApplication::arguments();
    files.removeFirst();
    Runner runner(app, files);
    QTimer::singleShot(0, [&runner] { runner.next(); });
    const int status = app.exec();
    std::fflush(stdout);
    return status;
}
