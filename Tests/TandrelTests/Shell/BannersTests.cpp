/*
 * Drives the Banners widget against a LibraryModel over a temporary folder. The scan reports two
 * unreadable folders, which fill the first rows; a batch of two moves in which one file has
 * vanished then adds a result row with details. The test clicks the widget's own buttons and
 * checks the popup and the model afterwards. Order matters: the scan has to finish before the
 * batch is prepared, and the file has to vanish between preparing and confirming. Events are
 * processed before rows are read, so that the widget can catch up with the model.
 */
#include "Support/TemporaryFolder.hpp"
#include "TDApp/Library/LibraryModel.hpp"
#include "Tandrel/Shell/Banners.hpp"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

namespace td {
namespace {

/// A sandbox whose scans take the files of its user VST3 folder as plug-ins and report two
/// folders as unreadable.
struct FileSandbox {
    FileSandbox() : environment(AppEnvironment::sandbox(folder.url())) {
        for (const PluginRoot& root : environment.roots) {
            if (root.format == PluginFormat::vst3 && root.scope == RootScope::user) {
                vst3 = root.url;
            }
        }
    }
    LibraryModel::Scanner scanner() const {
        // The folder's address is captured by value and the disk is listed anew at each call, so a
        // scan after a move sees what is there by then.
        return [folder = vst3](std::vector<PluginRoot> roots) {
            ScanResult scan;
            std::error_code error;
            // With the error_code argument, a folder that does not exist gives an empty range
            // instead of an exception.
            for (const auto& entry : std::filesystem::directory_iterator(folder.path(), error)) {
                BundleRecord record;
                record.url = FileURL(entry.path().string());
                record.format = PluginFormat::vst3;
                record.fileStem = record.url.lastComponentWithoutExtension();
                scan.plugins.push_back(record);
            }
            scan.unreadableFolders = {FileURL("/unreadable/one"), FileURL("/unreadable/two")};
            return Inventory::build(std::move(roots), std::move(scan));
        };
    }
    FileURL write(const std::string& name) const {
        std::filesystem::create_directories(vst3.path());
        const FileURL url = vst3.appending(name);
        // An empty directory is enough for a plug-in, because the scanner above takes its record
        // from the entry's name alone.
        std::filesystem::create_directories(url.path());
        return url;
    }

    // Has to stay ahead of environment: members are initialised in the order of declaration, and
    // the constructor builds the environment from folder.url().
    testing::TemporaryFolder folder;
    AppEnvironment environment;
    FileURL vst3;
};

std::vector<QString> texts(const QWidget& root, const QString& name) {
    std::vector<QString> out;
    for (const QLabel* label : root.findChildren<QLabel*>(name)) {
        out.push_back(label->text());
    }
    return out;
}

TEST(Banners, AFailedMoveShowsItsDetailsAndTheButtonsCallTheModel) {
    FileSandbox sandbox;
    const FileURL kept = sandbox.write("Kept.vst3");
    const FileURL gone = sandbox.write("Gone.vst3");
    LibraryModel model(sandbox.environment, sandbox.scanner(),
                       LibraryModel::Sizer{[](const FileURL&) -> std::optional<double> { return 1.0; },
                                           [](const FileURL&) -> std::int64_t { return 1; }});
    QCoro::waitFor(model.start());
    Banners banners(model, "/home/u/Downloads/tandrel",
                    [](const MoveFailure& failure) { return "because " + std::string(failure.code()); });
    banners.show();
    QCoreApplication::processEvents();
    // The sandbox has no installer: no notice to move the application, no helper banner.
    EXPECT_EQ(texts(banners, QStringLiteral("banner-text")),
              (std::vector<QString>{"Couldn’t read /unreadable/one. Plugins in this folder aren’t shown.",
                                    "Couldn’t read /unreadable/two. Plugins in this folder aren’t shown."}));

    model.prepare(OperationKind::moveToUnused, {kept, gone}, BatchOrigin::selection());
    ASSERT_TRUE(model.pending());
    // Removed only now, so that the batch is prepared with both files and just one of the two
    // moves fails, with sourceMissing.
    std::filesystem::remove(gone.path());
    QCoro::waitFor(model.confirmPending());
    QCoreApplication::processEvents();
    ASSERT_TRUE(model.lastResult());
    ASSERT_EQ(model.lastResult()->failed.size(), 1u);
    // The result's row stands ahead of the two rows for the unreadable folders, hence front().
    EXPECT_EQ(texts(banners, QStringLiteral("banner-text")).front(),
              QStringLiteral("1 moved, 1 couldn’t be moved"));

    auto* showDetails = banners.findChild<QPushButton*>(QStringLiteral("banner-show-details"));
    ASSERT_NE(showDetails, nullptr);
    QTest::mouseClick(showDetails, Qt::LeftButton);
    EXPECT_TRUE(banners.isShowingDetails());
    EXPECT_EQ(texts(banners, QStringLiteral("banner-details-name")), std::vector<QString>{"Gone.vst3"});
    EXPECT_EQ(texts(banners, QStringLiteral("banner-details-reason")),
              std::vector<QString>{"because sourceMissing"});

    // Closing the result clears it in the model; the row and the popup go.
    QTest::mouseClick(banners.findChild<QPushButton*>(QStringLiteral("banner-close")), Qt::LeftButton);
    // The model is already cleared when the click returns; the widgets are looked up only after
    // events were processed.
    EXPECT_FALSE(model.lastResult());
    QCoreApplication::processEvents();
    EXPECT_EQ(banners.findChild<QPushButton*>(QStringLiteral("banner-show-details")), nullptr);
    EXPECT_FALSE(banners.isShowingDetails());
}

} // namespace
} // namespace td
