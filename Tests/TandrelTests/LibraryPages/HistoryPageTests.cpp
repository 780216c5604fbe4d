/*
 * Runs the history page over a real LibraryModel and a temporary folder, taking one plug-in to the
 * Trash and back. The page's button only prepares the undo; the test confirms it through the
 * model, as it did the first move. Each change to the model or the query is followed by flush()
 * before the page's description or widgets are read.
 */
#include "Support/RecordFixtures.hpp"
#include "Support/TemporaryFolder.hpp"
#include "TDApp/Environment/AppEnvironment.hpp"
#include "TDApp/Library/LibraryModel.hpp"
#include "Tandrel/LibraryPages/HistoryPage.hpp"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

namespace td {
namespace {

/// A sandbox whose one plug-in, "Serum.vst3", lies in the home's VST3 folder.
struct SerumSandbox {
    SerumSandbox() {
        const auto root =
            std::find_if(environment.roots.begin(), environment.roots.end(), [](const PluginRoot& r) {
                return r.format == PluginFormat::vst3 && r.scope == RootScope::user;
            });
        // Relies on the sandbox having a VST3 root of user scope, as the search result is used
        // directly.
        plugin = root->url.appending("Serum.vst3");
        std::filesystem::create_directories(root->url.path());
        std::ofstream(plugin.path()) << "data";
    }
    // Lists what is on the disk at each call, so a rescan sees the plug-in leave and return. It
    // captures nothing and works only from the roots it is given.
    LibraryModel::Scanner scanner() const {
        return [](std::vector<PluginRoot> roots) {
            ScanResult scan;
            for (const PluginRoot& root : roots) {
                // The sandbox creates the folder of one root only, and directory_iterator throws
                // on a folder that does not exist.
                if (!std::filesystem::is_directory(root.url.path())) {
                    continue;
                }
                for (const auto& entry : std::filesystem::directory_iterator(root.url.path())) {
                    scan.plugins.push_back(testing::Bundle(entry.path().string()));
                }
            }
            return Inventory::build(std::move(roots), std::move(scan));
        };
    }
    // Declared ahead of the environment, which is built from its URL during member initialization.
    testing::TemporaryFolder folder;
    AppEnvironment environment = AppEnvironment::sandbox(folder.url());
    FileURL plugin;
};

TEST(HistoryPage, UndoGoesThroughTheModelsConfirmationAndTheEmptyPanelLeadsToThePlugins) {
    SerumSandbox sandbox;
    LibraryModel model(sandbox.environment, sandbox.scanner());
    QCoro::waitFor(model.rescan());
    int shown = 0;
    // The page calls this back when the button of its empty panel is clicked; the counter shows
    // that it happened once.
    HistoryPage page(model, [&] { ++shown; });
    page.resize(900, 600);
    page.show();
    EXPECT_EQ(page.objectName(), "page-history");
    ASSERT_TRUE(page.description().isEmptyPanel);
    page.findChild<QPushButton*>("history-show-plugins")->click();
    EXPECT_EQ(shown, 1);

    model.prepare(OperationKind::moveToTrash, {sandbox.plugin}, BatchOrigin::selection());
    ASSERT_TRUE(model.pending());
    QCoro::waitFor(model.confirmPending());
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.history().size() == 1; }));
    page.flush();
    ASSERT_EQ(page.description().rows.size(), 1U);
    EXPECT_EQ(page.description().rows[0].title, "Serum moved to Trash");
    EXPECT_EQ(page.findChild<QLabel*>("history-title")->text(), "Serum moved to Trash");
    auto* const putBack = page.findChild<QPushButton*>("history-undo");
    ASSERT_NE(putBack, nullptr);
    EXPECT_EQ(putBack->text(), "Put back");
    // Nothing failed, so there is nothing to retry.
    EXPECT_EQ(page.findChild<QPushButton*>("history-try-again"), nullptr);

    // The click moves no file yet. It leaves an undo pending in the model, which still has to be
    // confirmed.
    putBack->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.pending().has_value(); }));
    EXPECT_EQ(model.pending()->plan.kind, OperationKind::undo);
    QCoro::waitFor(model.confirmPending());
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.history().size() == 2; }));
    page.flush();
    ASSERT_EQ(page.description().rows.size(), 2U);
    // The newest batch comes first, so the original move is now row 1 and is the one marked
    // undone.
    EXPECT_EQ(page.description().rows[0].title, "Put back: Serum moved to Trash");
    EXPECT_TRUE(page.description().rows[1].undone);
    EXPECT_NE(page.findChild<QLabel*>("history-undone"), nullptr);
    // The file is back at its original path, not merely recorded as put back.
    EXPECT_TRUE(std::filesystem::exists(sandbox.plugin.path()));

    page.setQuery(SearchQuery("nothing like it"));
    page.flush();
    EXPECT_EQ(page.description().noResultsTitle, "No changes match “nothing like it”");
}

} // namespace
} // namespace td
