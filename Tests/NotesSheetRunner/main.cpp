// Test program: opens the release-notes sheet on Qt WebEngine against a loopback HTTPS server whose
// certificate only this program's sheets accept, plays a reader's steps and prints what it saw as
// one JSON object. Given a folder, it also leaves pictures of the sheet there, in both appearances.
// Exit status: 0 when every step could be played; 2 a step did not come about in time; 10 the
// engine loaded nothing (it could not start on this machine).

#include "Support/LoopbackServer.hpp"
#include "Support/TestCertificates.hpp"
#include "Tandrel/Theme/ThemePalette.hpp"
#include "Tandrel/UpdatesPages/ReleaseNotesSheet.hpp"
#include "TandrelTests/Support/RecordingWorkspace.hpp"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QPushButton>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <cstdio>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
// In sanitizer builds: the engine's own library frees some objects with a mismatched size and keeps
// memory until exit. Those are findings in the engine, not in our code.
extern "C" const char* __asan_default_options() {
    return "new_delete_type_mismatch=0:detect_leaks=0";
}
#endif

namespace {

using nlohmann::json;
using td::ReleaseNotesLayer;
using td::ReleaseNotesSheet;

constexpr int stepTimeLimitMilliseconds = 60'000;

const char* const notesPage =
    R"(<!DOCTYPE html><html><head><meta charset="utf-8"><title>Changelog</title></head>
<body><main>
<h2>Version 2.1</h2>
<ul><li>Fixed the crash when the window was resized quickly.</li>
<li>The meters now follow the host's colour scheme and keep their peak hold.</li></ul>
<h2>Version 2.0</h2>
<ul><li>First release with the new engine and a new preset browser.</li></ul>
<p><a id="away" href="https://127.0.0.2:PORT/forum">Discuss on the forum</a></p>
<p><a id="installer" href="/setup.pkg">Download the installer</a></p>
</main></body></html>)";

const char* const movingPage =
    R"(<!DOCTYPE html><html><head><meta charset="utf-8"><title>Moving</title></head>
<body><p>Your download starts in a moment.</p><script>location.href = "/setup.pkg";</script></body></html>)";

std::string withPort(std::string page, int port) {
    const std::string marker = "PORT";
    page.replace(page.find(marker), marker.size(), std::to_string(port));
    return page;
}

std::string layerName(ReleaseNotesLayer layer) {
    switch (layer) {
    case ReleaseNotesLayer::none:
        return "none";
    case ReleaseNotesLayer::failure:
        return "failure";
    case ReleaseNotesLayer::loading:
        return "loading";
    case ReleaseNotesLayer::text:
        return "text";
    }
    return "?";
}

/// Runs the event loop until `done` holds; false when the time limit passed first.
bool waitUntil(const std::function<bool()>& done) {
    const QDeadlineTimer deadline(stepTimeLimitMilliseconds);
    while (!done()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

/// What the sheet shows once it has caught up with its load.
json describe(const ReleaseNotesSheet& sheet) {
    QCoreApplication::processEvents();
    const auto& content = sheet.content();
    json shown{{"layer", layerName(content.layer)}, {"host", content.host}, {"title", content.title}};
    shown["toggle"] = content.toggleLabel ? json(*content.toggleLabel) : json(nullptr);
    if (const auto& excerpt = sheet.load().phase().excerpt()) {
        shown["excerpt"] = excerpt->title;
    }
    return shown;
}

QPushButton& button(const ReleaseNotesSheet& sheet, const char* name) {
    return *sheet.findChild<QPushButton*>(QString::fromLatin1(name));
}

void picture(ReleaseNotesSheet& sheet, const QString& folder, const QString& name) {
    if (folder.isEmpty()) {
        return;
    }
    for (const auto appearance : {td::Appearance::light, td::Appearance::dark}) {
        QApplication::setPalette(td::paletteFor(appearance));
        QCoreApplication::processEvents();
        const QString suffix =
            appearance == td::Appearance::light ? QStringLiteral("light") : QStringLiteral("dark");
        sheet.grab().save(folder + QStringLiteral("/notes-") + name + QStringLiteral("-") + suffix +
                          QStringLiteral(".png"));
    }
    QApplication::setPalette(td::paletteFor(td::Appearance::light));
}

/// The reader's steps; each result goes into `report`. False when a step did not come about.
bool play(json& report, const QString& folder) {
    const td::testing::TestCertificates certificates;
    td::testing::LoopbackServer server(td::testing::LoopbackServer::Options{"127.0.0.1", &certificates});
    server.route("/notes", [&](const auto&) {
        auto response = td::testing::LoopbackResponse::text(withPort(notesPage, server.port()));
        response.contentType = "text/html; charset=utf-8";
        return response;
    });
    server.route("/moves", [](const auto&) {
        auto response = td::testing::LoopbackResponse::text(movingPage);
        response.contentType = "text/html; charset=utf-8";
        return response;
    });
    server.route("/setup.pkg", [](const auto&) {
        auto response = td::testing::LoopbackResponse::text(std::string(4096, 'x'));
        response.headers.push_back({"Content-Disposition", "attachment; filename=\"setup.pkg\""});
        return response;
    });
    QFile pem(QString::fromStdString(certificates.certificateFile()));
    if (!pem.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray certificate = pem.readAll();
    const std::string base = "https://127.0.0.1:" + std::to_string(server.port());

    // The notes of 2.1: the excerpt, then the page and back, then a link to another host.
    td::testing::RecordingWorkspace workspace;
    ReleaseNotesSheet notes({"Pro Meter 2.1", "2.1", *td::URL::parse(base + "/notes")}, workspace);
    notes.trustCertificate(certificate);
    notes.show();
    if (!waitUntil([&] { return notes.content().layer != ReleaseNotesLayer::loading; })) {
        report["engineLoaded"] = false;
        return false;
    }
    report["engineLoaded"] = true;
    report["loaded"] = describe(notes);
    picture(notes, folder, QStringLiteral("text"));
    button(notes, "notes-toggle").click();
    QCoreApplication::processEvents();
    report["page"] = describe(notes);
    picture(notes, folder, QStringLiteral("page"));
    button(notes, "notes-toggle").click();
    QCoreApplication::processEvents();
    report["textAgain"] = describe(notes);

    auto* const view = notes.findChild<QWebEngineView*>();
    view->page()->runJavaScript(QStringLiteral("document.getElementById('away').click();"));
    if (!waitUntil([&] { return !workspace.opened.empty(); })) {
        return false;
    }
    report["awayOpened"] = workspace.opened.front().url.toString().toStdString();
    report["afterAway"] = describe(notes);
    report["stillOpen"] = notes.isVisible();
    report["pageAfterAway"] = view->page()->url().toString().toStdString();

    // A clicked link to a download goes to the browser.
    view->page()->runJavaScript(QStringLiteral("document.getElementById('installer').click();"));
    if (!waitUntil([&] { return workspace.opened.size() == 2; })) {
        return false;
    }
    report["installerOpened"] = workspace.opened.back().url.toString().toStdString();

    // A page that moves itself to a download: dropped, and the page shows.
    td::testing::RecordingWorkspace downloads;
    ReleaseNotesSheet moving({"Moving", std::nullopt, *td::URL::parse(base + "/moves")}, downloads);
    moving.trustCertificate(certificate);
    moving.show();
    const auto askedForDownload = [&] {
        for (const auto& request : server.requests()) {
            if (request.path == "/setup.pkg") {
                return true;
            }
        }
        return false;
    };
    if (!waitUntil([&] {
            return askedForDownload() && moving.load().phase().kind() != td::ReleaseNotesPhase::Kind::loading;
        })) {
        return false;
    }
    report["download"] = describe(moving);
    report["downloadOpened"] = downloads.opened.size();

    // A server no certificate of this sheet's is accepted for: the failure cover.
    td::testing::RecordingWorkspace untrusted;
    ReleaseNotesSheet failing({"Untrusted", std::nullopt, *td::URL::parse(base + "/notes")}, untrusted);
    failing.show();
    if (!waitUntil([&] { return failing.content().layer == ReleaseNotesLayer::failure; })) {
        return false;
    }
    report["untrusted"] = describe(failing);
    picture(failing, folder, QStringLiteral("failure"));
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // The engine refuses to run its sandbox as root; this program only ever loads its own pages.
    if (geteuid() == 0) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
    QApplication app(argc, argv);
    QApplication::setPalette(td::paletteFor(td::Appearance::light));
    const QStringList arguments = QCoreApplication::arguments();
    const QString folder = arguments.size() > 1 ? arguments[1] : QString();
    json report;
    const bool played = play(report, folder);
    const std::string text = report.dump();
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    if (!played) {
        return report.value("engineLoaded", false) ? 2 : 10;
    }
    return 0;
}
