// The gallery program run under a virtual X display with the snapshot switch: it must quit with
// status 0 and leave a picture of each window, of the size the description gives and on the
// theme's background of its appearance, and the description must list both windows with their
// hairlines. The pictures stay in build/screenshots/gallery for a look by eye.

#include "TDPlatform/Process.hpp"
#include "Tandrel/Theme/ThemePalette.hpp"
#include "TandrelTests/Support/AppSnapshot.hpp"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QStandardPaths>
#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace td {
namespace {

using nlohmann::json;

/// The text of the widget named `objectName` in `window`, or none.
std::string textOf(const json& window, const std::string& objectName) {
    for (const json& widget : window["widgets"]) {
        if (widget["objectName"] == objectName && widget.contains("text")) {
            return widget["text"];
        }
    }
    return {};
}

std::vector<std::string> objectNames(const json& window) {
    std::vector<std::string> names;
    for (const json& widget : window["widgets"]) {
        names.push_back(widget["objectName"]);
    }
    return names;
}

TEST(GallerySnapshot, BothAppearancesPicturedAndDescribed) {
    const QString runner = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    if (runner.isEmpty()) {
        GTEST_SKIP() << "xvfb-run is not installed (package xvfb), so the gallery cannot run";
    }
    const QDir folder(QStringLiteral(TD_GALLERY_SNAPSHOTS));
    ASSERT_TRUE(QDir(folder).removeRecursively());
    // This program runs on the offscreen platform; the gallery is to use the virtual display.
    const auto result = process::runCombined(
        runner.toStdString(),
        testing::onDisplay({"TANDREL_SNAPSHOT=" + folder.path().toStdString()}, TD_GALLERY, {}),
        std::chrono::minutes(3), std::chrono::seconds(5));
    ASSERT_FALSE(result.timedOut) << result.output;
    ASSERT_EQ(result.exitStatus, 0) << result.output;

    QFile file(folder.filePath(QStringLiteral("widgets.json")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << result.output;
    const json description = json::parse(file.readAll().toStdString());
    std::vector<std::string> names;
    for (const json& window : description["windows"]) {
        const std::string name = window["name"];
        names.push_back(name);
        EXPECT_EQ(window["objectName"], name);
        const QImage picture(folder.filePath(QString::fromStdString(window["picture"])));
        EXPECT_FALSE(picture.isNull()) << name;
        EXPECT_EQ(picture.size(), QSize(window["geometry"]["width"], window["geometry"]["height"])) << name;
        const Appearance appearance = name.starts_with("gallery-dark") ? Appearance::dark : Appearance::light;
        EXPECT_EQ(picture.pixelColor(0, 0), themeColor(ThemeColor::tdBg, appearance))
            << name << " background";
        if (name.ends_with("-sheet-unused")) {
            EXPECT_EQ(textOf(window, "confirm-title"), "Move 3 files to Unused?") << name;
        } else if (name.ends_with("-sheet-intel")) {
            EXPECT_TRUE(textOf(window, "confirm-message").starts_with("These files run only on Intel"))
                << name;
        } else if (name.ends_with("-sheet-undo-trash")) {
            EXPECT_EQ(textOf(window, "confirm-title"), "Put back 1 file?") << name;
        } else {
            const auto shown = objectNames(window);
            for (const char* hairline : {"hairline", "hairline-strong"}) {
                EXPECT_NE(std::find(shown.begin(), shown.end(), hairline), shown.end())
                    << name << " " << hairline;
            }
        }
    }
    EXPECT_EQ(names, (std::vector<std::string>{
                         "gallery-dark", "gallery-dark-sheet-intel", "gallery-dark-sheet-undo-trash",
                         "gallery-dark-sheet-unused", "gallery-light", "gallery-light-sheet-intel",
                         "gallery-light-sheet-undo-trash", "gallery-light-sheet-unused"}));
}

} // namespace
} // namespace td
