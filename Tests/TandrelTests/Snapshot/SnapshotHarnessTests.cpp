// The snapshot harness run in this process on the offscreen platform: the files it writes for the
// visible windows, and the status it quits with.

#include "Support/TemporaryFolder.hpp"
#include "Tandrel/Snapshot/SnapshotHarness.hpp"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace td {
namespace {

// The caller owns the window and must keep it alive until the event loop has returned, or there
// would be nothing to picture.
std::unique_ptr<QWidget> shownWindow(const char* name, QSize size) {
    auto window = std::make_unique<QWidget>();
    window->setObjectName(QString::fromLatin1(name));
    window->resize(size);
    window->show();
    return window;
}

// Four windows are visible, two of them sharing a name, and one more is never shown. The dialog
// has no object name, so its file is named after its class.
TEST(SnapshotHarness, APictureOfEachVisibleWindowUnderANameOfItsOwn) {
    const testing::TemporaryFolder folder;
    const QString output = QString::fromStdString((folder / "snapshot").path());
    const auto first = shownWindow("page", {120, 80});
    const auto second = shownWindow("page", {90, 60});
    // Each dot, slash and space becomes a hyphen, so "../a b/c" turns into "---a-b-c" and the
    // picture cannot land outside the output folder.
    const auto odd = shownWindow("../a b/c", {70, 50});
    QWidget hidden;
    hidden.setObjectName(QStringLiteral("hidden"));
    QDialog sheet(first.get());
    sheet.resize(100, 40);
    // open() returns at once, whereas exec() would start a loop of its own and hold the test here.
    sheet.open();

    SnapshotHarness harness(output);
    harness.startupFinished();
    // The harness does its work inside this loop and ends it; the loop's return value is the
    // status under test.
    ASSERT_EQ(QApplication::exec(), 0);

    const QStringList files = QDir(output).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(files, (QStringList{"---a-b-c.png", "QDialog.png", "page-2.png", "page.png", "widgets.json"}));
    QFile file(QDir(output).filePath(QStringLiteral("widgets.json")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto description = nlohmann::json::parse(file.readAll().toStdString());
    std::map<std::string, QSize> sizes;
    for (const auto& window : description["windows"]) {
        const std::string picture = window["picture"];
        EXPECT_EQ(picture, window["name"].get<std::string>() + ".png");
        const QImage image(QDir(output).filePath(QString::fromStdString(picture)));
        EXPECT_EQ(image.size(), QSize(window["geometry"]["width"], window["geometry"]["height"])) << picture;
        sizes[picture] = image.size();
    }
    // The smaller "page" window gets the plain name although it was created second: 90 by 60 is
    // page.png and 120 by 80 is page-2.png.
    const std::map<std::string, QSize> expected = {{"---a-b-c.png", {70, 50}},
                                                   {"QDialog.png", {100, 40}},
                                                   {"page-2.png", {120, 80}},
                                                   {"page.png", {90, 60}}};
    EXPECT_EQ(sizes, expected) << "windows of one name and place are told apart by size";
}

// The output path leads through a regular file, so its folder cannot be created, whatever rights
// the test runs with.
TEST(SnapshotHarness, AFailedWriteQuitsWithStatusOneAndSaysWhy) {
    const testing::TemporaryFolder folder;
    const auto blocker = folder.writeFile("file", "not a folder");
    const QString output = QString::fromStdString((folder / "file/snapshot").path());
    const auto window = shownWindow("page", {50, 50});

    SnapshotHarness harness(output);
    harness.startupFinished();
    ::testing::internal::CaptureStderr();
    // Errors are captured only around the loop, so the message has to be written while it runs. It
    // must contain the output path.
    const int status = QApplication::exec();
    const std::string message = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1);
    EXPECT_NE(message.find(output.toStdString()), std::string::npos) << message;
}

} // namespace
} // namespace td
