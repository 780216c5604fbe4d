// The release-notes sheet on Qt WebEngine, run in a program of its own under a virtual X display
// against a loopback HTTPS server: the excerpt after the load, "Show Page" and "Show Text", a link
// to another host and a clicked download handed to the workspace while the sheet stays, a download
// the page started by itself dropped, and a server the sheet does not trust. The pictures stay in
// build/screenshots/notes-sheet for a look by eye.

#include "TDPlatform/Process.hpp"
#include "TandrelTests/Support/AppSnapshot.hpp"

#include <QDir>
#include <QStandardPaths>
#include <chrono>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

namespace td {
namespace {

using nlohmann::json;

json shown(const char* layer, const char* toggle, const char* title = "Pro Meter 2.1") {
    json expected{{"layer", layer}, {"host", "127.0.0.1"}, {"title", title}};
    expected["toggle"] = toggle ? json(toggle) : json(nullptr);
    return expected;
}

json withExcerpt(json shown) {
    shown["excerpt"] = "Version 2.1";
    return shown;
}

TEST(ReleaseNotesSheet, ShowsTheExcerptAndHandsLinksAwayInARealEngine) {
    const QString runner = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    if (runner.isEmpty()) {
        GTEST_SKIP() << "xvfb-run is not installed (package xvfb), so the sheet cannot run";
    }
    const QDir folder(QStringLiteral(TD_NOTES_SHEET_SNAPSHOTS));
    ASSERT_TRUE(QDir(folder).removeRecursively());
    ASSERT_TRUE(QDir().mkpath(folder.path()));
    // This program runs on the offscreen platform; the sheet is to use the virtual display.
    const auto result = process::run(
        runner.toStdString(), testing::onDisplay({}, TD_NOTES_SHEET_RUNNER, {folder.path().toStdString()}),
        std::chrono::minutes(4));
    const bool engineDidNotStart = result.timedOut || result.status == 10 || result.status > 128;
    if (engineDidNotStart && result.output.find("\"engineLoaded\":true") == std::string::npos) {
        GTEST_SKIP() << "Qt WebEngine could not start here (status " << result.status
                     << "). Engine output: " << result.errorOutput.substr(0, 2000);
    }
    ASSERT_EQ(result.status, 0) << result.output << result.errorOutput.substr(0, 4000);
    const json report = json::parse(result.output);

    EXPECT_EQ(report["loaded"], withExcerpt(shown("text", "Show Page")));
    EXPECT_EQ(report["page"], withExcerpt(shown("none", "Show Text")));
    EXPECT_EQ(report["textAgain"], withExcerpt(shown("text", "Show Page")));

    const std::string awayOpened = report["awayOpened"];
    EXPECT_TRUE(awayOpened.starts_with("https://127.0.0.2:") && awayOpened.ends_with("/forum")) << awayOpened;
    EXPECT_EQ(report["afterAway"], withExcerpt(shown("text", "Show Page")));
    EXPECT_TRUE(report["stillOpen"]);
    EXPECT_TRUE(std::string(report["pageAfterAway"]).ends_with("/notes")) << report["pageAfterAway"];
    EXPECT_TRUE(std::string(report["installerOpened"]).ends_with("/setup.pkg")) << report["installerOpened"];

    EXPECT_EQ(report["download"], shown("none", nullptr, "Moving"));
    EXPECT_EQ(report["downloadOpened"], 0);
    EXPECT_EQ(report["untrusted"], shown("failure", nullptr, "Untrusted"));
    for (const char* picture : {"notes-text-light.png", "notes-page-dark.png", "notes-failure-dark.png"}) {
        EXPECT_TRUE(folder.exists(QString::fromLatin1(picture))) << picture;
    }
}

} // namespace
} // namespace td
