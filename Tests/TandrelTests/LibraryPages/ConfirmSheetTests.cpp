/*
 * Drives the confirmation sheet against a real LibraryModel that works on a temporary folder with
 * one plug-in file. A test prepares an operation in the model, opens a sheet over it and acts
 * through key presses or button clicks, finding the widgets by object name. The outcome is then
 * read from the model's pending operation and the sheet's visibility, and from the disk where the
 * file itself matters. The fixture completes a rescan before any test prepares an operation.
 */
#include "Support/TemporaryFolder.hpp"
#include "TDApp/Environment/AppEnvironment.hpp"
#include "TDApp/Library/LibraryModel.hpp"
#include "TDHelperKit/HelperInstalling.hpp"
#include "Tandrel/LibraryPages/ConfirmSheet.hpp"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <qcoro/qcorotask.h>

namespace td {
namespace {

/// A sandbox whose one plug-in, "Echo.vst3", lies in the home's VST3 folder.
struct OnePluginSandbox {
    OnePluginSandbox() {
        // The lookup relies on the sandbox listing a VST3 root of user scope, because the result
        // is dereferenced directly.
        const auto root =
            std::find_if(environment.roots.begin(), environment.roots.end(), [](const PluginRoot& r) {
                return r.format == PluginFormat::vst3 && r.scope == RootScope::user;
            });
        plugin = root->url.appending("Echo.vst3");
        // An ofstream creates a file but not its parent folders, so the folder has to come first.
        std::filesystem::create_directories(root->url.path());
        // The temporary stream closes at the end of this statement, so the content is written
        // before a model looks at the folder.
        std::ofstream(plugin.path()) << "data";
    }
    LibraryModel::Scanner scanner() const {
        // The URL is captured by copy, so the scanner holds no reference to the sandbox. It
        // reports Echo without looking at the disk, which means a rescan after a move would list
        // it still.
        return [plugin = plugin](std::vector<PluginRoot> roots) {
            ScanResult scan;
            BundleRecord record;
            record.url = plugin;
            record.format = PluginFormat::vst3;
            record.fileStem = "Echo";
            scan.plugins.push_back(record);
            return Inventory::build(std::move(roots), std::move(scan));
        };
    }
    // The folder is declared before the environment because members are initialized in this order
    // and the environment is built from the folder's URL. Destruction runs the other way, so the
    // folder goes last.
    testing::TemporaryFolder folder;
    AppEnvironment environment = AppEnvironment::sandbox(folder.url());
    FileURL plugin;
};

/// Counts installations; the helper is enabled after the first.
class CountingInstaller final : public HelperInstalling {
public:
    // The status is derived from the counter: 0 gives not installed, 1 or more gives enabled.
    HelperStatus status() override {
        return installs > 0 ? HelperStatus::enabled() : HelperStatus::notInstalled();
    }
    void install() override { ++installs; }
    void openApprovalSettings() override {}
    int installs = 0;
};

class ConfirmSheetTest : public ::testing::Test {
protected:
    // waitFor blocks until the coroutine is done, so each test body starts with a scanned library.
    void SetUp() override { QCoro::waitFor(model.rescan()); }

    // Uses EXPECT because gtest's ASSERT macros return without a value and so compile only in
    // functions returning void.
    const PendingOperation& prepare(OperationKind kind) {
        model.prepare(kind, {sandbox.plugin}, BatchOrigin::selection());
        EXPECT_TRUE(model.pending());
        return *model.pending();
    }

    // Has to stand before the model, whose initializer reads the environment and the scanner from
    // it.
    OnePluginSandbox sandbox;
    LibraryModel model{sandbox.environment, sandbox.scanner()};
};

TEST_F(ConfirmSheetTest, EscapeDropsThePendingOperation) {
    ConfirmSheet sheet(model, prepare(OperationKind::moveToUnused));
    sheet.show();
    const auto* const confirm = sheet.findChild<QPushButton*>("confirm-button");
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->text(), "Move 1 file");
    EXPECT_TRUE(confirm->isEnabled());
    EXPECT_EQ(sheet.findChild<QLabel*>("confirm-title")->text(), "Move 1 file to Unused?");
    EXPECT_EQ(sheet.width(), ConfirmSheet::sheetWidth);
    // The file list opens collapsed, and expanding it makes the sheet taller.
    auto* const files = sheet.findChild<QTextEdit*>("confirm-files");
    ASSERT_NE(files, nullptr);
    EXPECT_TRUE(files->isHidden());
    // The height is taken before the toggle is clicked, as the later comparison needs the
    // collapsed value.
    const int collapsed = sheet.height();
    sheet.findChild<QToolButton*>("confirm-files-toggle")->click();
    EXPECT_FALSE(files->isHidden());
    EXPECT_GT(sheet.height(), collapsed);

    QTest::keyClick(&sheet, Qt::Key_Escape);
    EXPECT_FALSE(model.pending());
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(sheet.result(), QDialog::Rejected);
}

TEST_F(ConfirmSheetTest, NothingToMoveLeavesOnlyCancel) {
    // The plug-in is on already: turning it on skips it.
    ConfirmSheet sheet(model, prepare(OperationKind::turnBackOn));
    sheet.show();
    const auto* const confirm = sheet.findChild<QPushButton*>("confirm-button");
    ASSERT_NE(confirm, nullptr);
    EXPECT_FALSE(confirm->isEnabled());
    EXPECT_EQ(sheet.findChild<QLabel*>("confirm-title")->text(), "Turn 0 files back on?");
    EXPECT_EQ(sheet.findChild<QLabel*>("confirm-skipped-note")->text(), "1 selected file already in place.");

    // With the confirm button disabled, Return neither confirms nor dismisses: the operation stays
    // pending until Cancel is clicked.
    QTest::keyClick(&sheet, Qt::Key_Return);
    EXPECT_TRUE(model.pending());
    EXPECT_TRUE(sheet.isVisible());
    sheet.findChild<QPushButton*>("confirm-cancel-button")->click();
    EXPECT_FALSE(model.pending());
    EXPECT_FALSE(sheet.isVisible());
}

TEST_F(ConfirmSheetTest, ReturnConfirmsAndTheMoveRuns) {
    ConfirmSheet sheet(model, prepare(OperationKind::moveToUnused));
    sheet.show();
    QTest::keyClick(&sheet, Qt::Key_Return);
    // The move finishes after the key press returns. isRunning() could also be false before the
    // work begins, so the wait asks for a result as well.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.isRunning() && model.lastResult().has_value(); }));
    EXPECT_FALSE(model.pending());
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_FALSE(std::filesystem::exists(sandbox.plugin.path()));
}

// "Allow…" installs the helper and leaves the sheet open over its operation.
TEST_F(ConfirmSheetTest, AllowInstallsTheHelperAndKeepsTheSheet) {
    // Shared ownership lets the test read the counter while the environment holds the same
    // installer.
    const auto installer = std::make_shared<CountingInstaller>();
    AppEnvironment environment = sandbox.environment;
    environment.installer = installer;
    // The fixture's model was built from the environment without this installer, so a second model
    // is needed, with its own rescan.
    LibraryModel helped(environment, sandbox.scanner());
    QCoro::waitFor(helped.rescan());
    helped.prepare(OperationKind::moveToUnused, {sandbox.plugin}, BatchOrigin::selection());
    ASSERT_TRUE(helped.pending());
    PendingOperation pending = *helped.pending();
    // Only the copy handed to the sheet claims a file that needs the helper; the operation pending
    // in the model stays as prepared.
    pending.summary.needsHelperCount = 1;
    ConfirmSheet sheet(helped, pending);
    sheet.show();
    auto* const allow = sheet.findChild<QPushButton*>("confirm-allow-button");
    ASSERT_NE(allow, nullptr);
    allow->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return helped.helperStatus() == HelperStatus::enabled(); }));
    EXPECT_EQ(installer->installs, 1);
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_TRUE(helped.pending());
    // Allowing the helper must not start the move, so the file is still in its place.
    EXPECT_TRUE(std::filesystem::exists(sandbox.plugin.path()));
}

// A sheet whose operation was replaced by a newer one closes and leaves the newer one pending.
TEST_F(ConfirmSheetTest, ASheetClosesWhenItsOperationIsReplaced) {
    ConfirmSheet sheet(model, prepare(OperationKind::moveToUnused));
    sheet.show();
    // Preparing the second operation is what closes the sheet. Only the id is kept, for the
    // comparison after the sheet is rejected.
    const auto newer = prepare(OperationKind::moveToTrash).id;
    EXPECT_FALSE(sheet.isVisible());
    // Rejecting the outdated sheet must not drop the pending operation, which now belongs to
    // someone else.
    sheet.reject();
    ASSERT_TRUE(model.pending());
    EXPECT_EQ(model.pending()->id, newer);
}

} // namespace
} // namespace td
