/*
 * Drives the real sidebar widget over a library model with clicks, typed text and a menu action.
 * Both tests wait for the first scan, show the sidebar until it is exposed, act on it, then rescan
 * to check that the rebuilt rows keep the user's state. Selections travel two ways: a click is
 * announced through selectionChanged, while setSelection changes the rows silently. The brand
 * order is set in the model and comes back through the sidebar's description.
 */
#include "BrandInventory.hpp"
#include "Support/TemporaryFolder.hpp"
#include "TDApp/Library/LibraryModel.hpp"
#include "Tandrel/Shell/Sidebar.hpp"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

namespace td {
namespace {

/// A library model on a sandbox whose scans find the given brands.
struct SandboxLibrary {
    explicit SandboxLibrary(std::vector<testing::BrandSpec> brands)
        : model(
              AppEnvironment::sandbox(folder.url()),
              [brands = std::move(brands)](std::vector<PluginRoot> roots) {
                  // The brands are passed on but not moved out, because a rescan calls this
                  // function again and must find the same ones.
                  return Inventory::build(std::move(roots), testing::scanOf(brands));
              },
              LibraryModel::Sizer{[](const FileURL&) -> std::optional<double> { return 1.0; },
                                  [](const FileURL&) -> std::int64_t { return 1; }}) {}

    // Declared before the model, whose initializer reads the folder's address; the folder is also
    // destroyed after the model.
    testing::TemporaryFolder folder;
    LibraryModel model;
};

// Returns null both when no row has the text and when several do, so a test never acts on an
// ambiguous row.
QListWidgetItem* rowNamed(QListWidget& list, const QString& text) {
    const auto rows = list.findItems(text, Qt::MatchExactly);
    return rows.size() == 1 ? rows.front() : nullptr;
}

TEST(Sidebar, SelectionOfABrandRowReachesTheWindowAsTheBrandsID) {
    SandboxLibrary library({{"acme", "Acme Audio", 2}, {"bolt", "Bolt", 1}});
    QCoro::waitFor(library.model.start());
    Sidebar sidebar(library.model);
    sidebar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sidebar));
    QSignalSpy changes(&sidebar, &Sidebar::selectionChanged);
    auto& list = *sidebar.findChild<QListWidget*>(QStringLiteral("sidebar-list"));

    QListWidgetItem* acme = rowNamed(list, QStringLiteral("Acme Audio"));
    ASSERT_NE(acme, nullptr);
    // visualItemRect is in the coordinates of the viewport, so the click goes there and not to the
    // list itself. The window has to be exposed first for the rows to be laid out.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(acme).center());
    ASSERT_EQ(changes.count(), 1);
    const SidebarSelection chosen{SidebarItem::brand("acme")};
    // takeFirst() also empties the spy, so the later counts of 0 cover everything that happens
    // after this click.
    EXPECT_EQ(changes.takeFirst().at(0).value<SidebarSelection>(), chosen);
    EXPECT_EQ(sidebar.selection(), chosen);

    // A selection from the window shows without coming back as the user's.
    sidebar.setSelection({SidebarItem::issues(), SidebarItem::brand("bolt")});
    EXPECT_EQ(changes.count(), 0);
    EXPECT_TRUE(rowNamed(list, QStringLiteral("Bolt"))->isSelected());
    EXPECT_TRUE(rowNamed(list, QStringLiteral("Issues"))->isSelected());
    EXPECT_FALSE(acme->isSelected());

    // A rebuild keeps it.
    QCoro::waitFor(library.model.rescan());
    QCoreApplication::processEvents();
    EXPECT_EQ(changes.count(), 0);
    // The row is looked up by name again, because a rebuild may have replaced the items and left
    // old pointers dangling.
    EXPECT_TRUE(rowNamed(list, QStringLiteral("Bolt"))->isSelected());
    EXPECT_EQ(list.selectedItems().size(), 2);
}

TEST(Sidebar, TheSortMenuSetsTheOrderAndTheSearchKeepsItsTextAndFocus) {
    SandboxLibrary library({{"acme", "Acme Audio", 2}, {"bolt", "Bolt", 1}});
    QCoro::waitFor(library.model.start());
    Sidebar sidebar(library.model);
    sidebar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sidebar));
    QLineEdit* search = sidebar.findChild<QLineEdit*>(QStringLiteral("sidebar-brand-search"));
    ASSERT_NE(search, nullptr);
    search->setFocus();

    QTest::keyClicks(search, QStringLiteral("ac"));
    QCoreApplication::processEvents();
    // "ac" matches "Acme Audio" and not "Bolt", so one row is left.
    ASSERT_EQ(sidebar.description().brands.size(), 1u);

    // The sort menu sets the model's order, and the rows follow it.
    const auto* menu = sidebar.findChild<QMenu*>(QStringLiteral("sidebar-sort-menu"));
    ASSERT_NE(menu, nullptr);
    QAction* byCount = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->text() == QStringLiteral("Number of Plugins")) {
            byCount = action;
        }
    }
    ASSERT_NE(byCount, nullptr);
    byCount->trigger();
    EXPECT_EQ(library.model.brandOrder(), BrandOrder::pluginCount);
    QCoro::waitFor(library.model.rescan());
    QCoreApplication::processEvents();
    // The same pointer must come back: a field created anew in the rebuild would lose the typed
    // text, the cursor and the focus.
    EXPECT_EQ(sidebar.findChild<QLineEdit*>(QStringLiteral("sidebar-brand-search")), search);
    EXPECT_EQ(search->text(), QStringLiteral("ac"));
    EXPECT_EQ(QApplication::focusWidget(), search);
    EXPECT_EQ(sidebar.description().order, BrandOrder::pluginCount);
    EXPECT_TRUE(byCount->isChecked());
    // The search still filters after the new order and the rescan; checking the size first keeps
    // front() valid.
    ASSERT_EQ(sidebar.description().brands.size(), 1u);
    EXPECT_EQ(sidebar.description().brands.front().name, "Acme Audio");
}

} // namespace
} // namespace td
