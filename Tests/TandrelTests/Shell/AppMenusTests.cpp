// The menus over a real library model: the exports wait for the first inventory, Ctrl+Shift+E runs
// the CSV export, and the help items open the maker's pages through the workspace.

#include "BrandInventory.hpp"
#include "Support/TemporaryFolder.hpp"
#include "TDApp/Library/LibraryModel.hpp"
#include "Tandrel/Shell/AppMenus.hpp"
#include "Tandrel/Shell/Exporter.hpp"
#include "TandrelTests/Support/RecordingSavePanel.hpp"
#include "TandrelTests/Support/RecordingWorkspace.hpp"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

namespace td {
namespace {

// Searches the window's children at every depth and returns the first action whose text matches
// exactly. Returns null if there is none, and the callers below use the result without a check.
QAction* itemNamed(const QMainWindow& window, const QString& text) {
    for (QAction* item : window.findChildren<QAction*>()) {
        if (item->text() == text) {
            return item;
        }
    }
    return nullptr;
}

TEST(AppMenus, ExportsWaitForTheInventoryAndHelpOpensTheMakersPages) {
    testing::TemporaryFolder folder;
    // The scan and the sizes are replaced by fixed answers, so the inventory doesn't depend on
    // plugins installed on the machine.
    LibraryModel model(
        AppEnvironment::sandbox(folder.url()),
        [](std::vector<PluginRoot> roots) {
            return Inventory::build(std::move(roots), testing::scanOf({{"acme", "Acme Audio", 2}}));
        },
        LibraryModel::Sizer{[](const FileURL&) -> std::optional<double> { return 1.0; },
                            [](const FileURL&) -> std::int64_t { return 1; }});
    testing::RecordingSavePanel panel;
    testing::RecordingWorkspace workspace;
    // The clock stands at the start of the Unix epoch, which is where the 1970-01-01 in the
    // expected file names comes from.
    const Exporter exporter(
        panel, [] { return std::chrono::system_clock::time_point{}; }, "en_US");
    QMainWindow window;
    const AppMenuItems items = installMenus(window, model, exporter, workspace, {});

    ASSERT_NE(items.exportCSV, nullptr);
    EXPECT_EQ(items.exportCSV->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
    EXPECT_EQ(items.settings->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Comma));
    EXPECT_FALSE(items.exportCSV->isEnabled()) << "before the first scan";
    EXPECT_FALSE(items.exportChecklist->isEnabled());
    EXPECT_FALSE(items.checkForUpdates->isEnabled());
    // Triggering a disabled action does nothing, so no save panel may have been requested.
    items.exportCSV->trigger();
    EXPECT_TRUE(panel.requests.empty());

    // The items were installed before the inventory existed and aren't installed again, so they
    // must enable themselves when the model gets one.
    QCoro::waitFor(model.start());
    EXPECT_TRUE(items.exportCSV->isEnabled());
    EXPECT_TRUE(items.exportChecklist->isEnabled());
    items.exportCSV->trigger();
    ASSERT_EQ(panel.requests.size(), 1U);
    EXPECT_EQ(panel.requests[0].name, "Plugins 1970-01-01.csv");
    // The panel keeps its earlier request, so the checklist is the second entry.
    items.exportChecklist->trigger();
    ASSERT_EQ(panel.requests.size(), 2U);
    EXPECT_EQ(panel.requests[1].name, "New Mac checklist 1970-01-01.md");

    itemNamed(window, QStringLiteral("Tandrel Help"))->trigger();
    itemNamed(window, QStringLiteral("Contact Support"))->trigger();
    // One address for each of the two help items; the count would also show an item that opened
    // nothing or opened twice.
    EXPECT_EQ(workspace.handedOnURLs().size(), 2U);
}

} // namespace
} // namespace td
