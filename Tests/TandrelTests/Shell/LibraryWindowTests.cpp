// The library window over a real library model: the scanning panel while the first scan is held,
// pages chosen by the selection and by the pages' navigation, and one confirmation sheet at a time.

#include "BrandInventory.hpp"
#include "Support/TemporaryFolder.hpp"
#include "TDApp/Library/DiskFacts.hpp"
#include "TDApp/Library/LibraryModel.hpp"
#include "Tandrel/LibraryPages/ConfirmSheet.hpp"
#include "Tandrel/Shell/LibraryWindow.hpp"
#include "Tandrel/Snapshot/WidgetDescription.hpp"
#include "TandrelTests/Support/RecordingSavePanel.hpp"
#include "TandrelTests/Support/RecordingWorkspace.hpp"

#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <future>
#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

namespace td {
namespace {

/// A sandbox whose scans find the given brands, each scan waiting until the test lets it go.
struct HeldLibrary {
    // The model's scan function waits on a shared future, which can be copied along with the
    // function and waited on by each scan. One set_value() therefore opens the gate for good, and
    // later scans pass straight through.
    explicit HeldLibrary(std::vector<testing::BrandSpec> brands)
        : model(
              AppEnvironment::sandbox(folder.url()),
              [brands = std::move(brands),
               release = release.get_future().share()](std::vector<PluginRoot> roots) {
                  // The test thread is the one that sets the promise, so this wait has to happen
                  // on another thread or the two would block each other.
                  release.wait();
                  return Inventory::build(std::move(roots), testing::scanOf(brands));
              },
              LibraryModel::Sizer{[](const FileURL&) -> std::optional<double> { return 1.0; },
                                  [](const FileURL&) -> std::int64_t { return 1; }}),
          facts(model) {}

    // The folder and the promise are declared before the model because the model's initializer
    // reads both. Members are destroyed in reverse, so the model also goes before its folder.
    testing::TemporaryFolder folder;
    std::promise<void> release;
    LibraryModel model;
    DiskFacts facts;
    testing::RecordingWorkspace workspace;
    testing::RecordingSavePanel savePanel;

    LibraryWindow::Services services() { return {model, facts, workspace, savePanel}; }
};

// Gives the text of the first widget with this name; an empty result means either that no widget
// has the name or that it has no text.
std::string textNamed(const nlohmann::json& window, const std::string& objectName) {
    for (const auto& widget : window["widgets"]) {
        if (widget["objectName"] == objectName) {
            return widget.value("text", "");
        }
    }
    return {};
}

TEST(LibraryWindow, ScanningPanelUntilTheFirstInventory) {
    HeldLibrary library({{"acme", "Acme Audio", 2}});
    // The task is kept, not awaited: waiting here would never end, since the scan is released
    // further down.
    auto start = library.model.start();
    // Storage is selected from the start, yet the scanning page must win while there is no
    // inventory. The same selection then decides the page once the scan is done.
    LibraryWindow window(library.services(), StartOptions{{SidebarItem::storage()}, {}, {}, {}});
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    EXPECT_EQ(window.detailPage(), DetailPage::scanning);
    const auto description = widgetDescription::describeWindow(window, window.objectName());
    EXPECT_EQ(textNamed(description, "scanning-text"), "Scanning plugin folders…");
    EXPECT_FALSE(window.findChild<QToolButton*>(QStringLiteral("check-for-updates"))->isEnabled());
    EXPECT_EQ(window.findChild<QLineEdit*>(QStringLiteral("search"))->placeholderText(), "Search plugins");

    library.release.set_value();
    QCoro::waitFor(std::move(start));
    // Lets events still queued after the scan reach the window before its page is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(window.detailPage(), DetailPage::storage);
}

TEST(LibraryWindow, PagesNavigateAndOneSheetAtATime) {
    HeldLibrary library({{"acme", "Acme Audio", 2}, {"bolt", "Bolt", 1}});
    // Released before the start, so this test's scan never waits.
    library.release.set_value();
    QCoro::waitFor(library.model.start());
    LibraryWindow window(library.services(), StartOptions{{SidebarItem::issues()}, {}, "gain", {}});
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.detailPage(), DetailPage::issues);
    EXPECT_EQ(window.searchText(), "gain");

    window.openBrand("bolt");
    // Opening a brand replaces the selected issues row; it is not added to it.
    EXPECT_EQ(window.selection(), (SidebarSelection{SidebarItem::brand("bolt")}));
    EXPECT_EQ(window.detailPage(), DetailPage::brand);
    window.showPlugins();
    EXPECT_EQ(window.selection(), (SidebarSelection{SidebarItem::allPlugins()}));

    // Collects all three plug-ins, two of Acme Audio and one of Bolt, so that the second batch
    // differs from the first.
    const auto files = [&] {
        std::vector<FileURL> urls;
        for (const auto& bundle : library.model.inventory()->scan().plugins) {
            urls.push_back(bundle.url);
        }
        return urls;
    }();
    library.model.prepare(OperationKind::moveToUnused, {files.front()}, BatchOrigin::selection());
    QCoreApplication::processEvents();
    // The id is copied now because the next prepare() replaces the pending operation.
    const auto first = library.model.pending()->id;
    library.model.prepare(OperationKind::moveToTrash, files, BatchOrigin::selection());
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    // Only visible sheets are counted below, so a replaced sheet may still exist as a hidden child
    // of the window.
    const auto sheets = window.findChildren<ConfirmSheet*>();
    ASSERT_EQ(
        std::count_if(sheets.begin(), sheets.end(), [](ConfirmSheet* sheet) { return sheet->isVisible(); }),
        1);
    // The assertion above found exactly one visible sheet, so the iterator can be dereferenced.
    const auto shown =
        std::find_if(sheets.begin(), sheets.end(), [](ConfirmSheet* sheet) { return sheet->isVisible(); });
    EXPECT_NE((*shown)->operationID(), first);
    EXPECT_EQ((*shown)->operationID(), library.model.pending()->id);

    // Escape has to reach the model as well: closing the sheet without dropping the pending
    // operation would fail the next check.
    QTest::keyClick(*shown, Qt::Key_Escape);
    EXPECT_FALSE(library.model.pending().has_value());
}

} // namespace
} // namespace td
