/*
 * These tests drive a real brand page over a library model whose scan results are made up. The
 * fixture scans once, shows the page, and then each test changes the page's brands, query, format
 * or selection, or uses its buttons and menus. What the page does is read back from three places:
 * the table's rows and action bar, the model's pending operation, and the fakes that record opened
 * addresses, revealed files and save requests. Page changes need a flush before the rows are read,
 * and work that runs on its own, such as saving a version, needs a wait.
 */
#include "BrandFixture.hpp"
#include "Support/TemporaryFolder.hpp"
#include "TDApp/Environment/AppEnvironment.hpp"
#include "TDApp/Library/DiskFacts.hpp"
#include "TDApp/Library/LibraryModel.hpp"
#include "Tandrel/LibraryPages/BrandPage.hpp"
#include "Tandrel/LibraryPages/ProductTable.hpp"
#include "Tandrel/LibraryPages/ProductTableDelegate.hpp"
#include "Tandrel/LibraryPages/ProductTableModel.hpp"
#include "Tandrel/LibraryPages/VersionEditor.hpp"
#include "TandrelTests/Support/RecordingSavePanel.hpp"
#include "TandrelTests/Support/RecordingWorkspace.hpp"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

namespace td {
namespace {

using namespace testing;

inline constexpr const char* proQ = "/Library/Audio/Plug-Ins/VST3/Pro-Q 3.vst3";

/// The fixture's brands and a FabFilter product, whose maker the vendor directory knows.
LibraryModel::Scanner scanner() {
    // The scan is put together anew on each call, so a rescan gives the same products with the
    // same ids. The selection test relies on this when it expects its rows to come back after a
    // rescan.
    return [](std::vector<PluginRoot> roots) {
        ScanResult scan = brandScan();
        scan.plugins.push_back(Bundle(proQ).id("com.fabfilter.Pro-Q.3").version("3.21"));
        return Inventory::build(std::move(roots), std::move(scan));
    };
}

/// The files a pending operation was prepared with: those it moves and those it skips.
std::set<std::string> preparedFiles(const PendingOperation& pending) {
    // Skipped files count as well as moved ones, so a test checks which files were picked,
    // whatever the plan decided to do with each. Data files among the moves are left out. A set
    // makes the order of the plan irrelevant.
    std::set<std::string> files;
    for (const PlannedMove& move : pending.plan.moves) {
        if (!move.isData) {
            files.insert(move.source.path());
        }
    }
    for (const SkippedFile& skipped : pending.plan.skipped) {
        files.insert(skipped.url.path());
    }
    return files;
}

// The whole title must match, including a closing "…". Null means that the menu has no such entry,
// which some tests check for.
QAction* actionTitled(QMenu& menu, const QString& title) {
    for (QAction* action : menu.actions()) {
        if (action->text() == title) {
            return action;
        }
    }
    return nullptr;
}

// Separators appear as "-", so comparing the list checks grouping and order along with the texts.
QStringList titles(QMenu& menu) {
    QStringList out;
    for (QAction* action : menu.actions()) {
        out << (action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    return out;
}

// Holds one page with its model and recording fakes, built fresh for each test, so no selection or
// pending operation carries over from one test to the next.
class BrandPageTest : public ::testing::Test {
protected:
    // The page is built before there is an inventory, so the scan has to finish before the flush
    // that fills the table. Size and visibility matter too: the mouse tests take their click
    // positions from the view's laid-out rows.
    void SetUp() override {
        QCoro::waitFor(model.rescan());
        page.resize(1100, 700);
        page.show();
        page.flush();
    }

    ProductTable& table() { return page.table(); }
    QTreeView& view() { return table().view(); }
    ProductTableModel& items() { return table().itemModel(); }

    /// The index of the product row `id`, or of its file row `path`.
    QModelIndex indexOf(const std::string& id, const std::string& path = {}) {
        // A file row's id is its path, so "product|acme|verb" with the path of its VST file finds
        // a child, while the id alone finds the product.
        const auto& rows = items().rows().rows;
        for (std::size_t row = 0; row < rows.size(); ++row) {
            if (rows[row].id != id) {
                continue;
            }
            if (path.empty()) {
                // Without a child number the index is that of the product row itself.
                return items().indexOf(row, std::nullopt);
            }
            for (std::size_t child = 0; child < rows[row].children.size(); ++child) {
                if (rows[row].children[child].id == path) {
                    return items().indexOf(row, child);
                }
            }
        }
        // An unknown id or path gives an invalid index, whose data is empty.
        return {};
    }

    // Select without Clear adds to what is already selected, and Rows extends it over all columns,
    // so several calls or several indexes build up one selection.
    void select(const std::vector<QModelIndex>& indexes) {
        for (const QModelIndex& index : indexes) {
            view().selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }

    // Counts what the view highlights. The table's own selection can be larger, because it keeps
    // ids whose rows a search has hidden.
    std::size_t shownSelectedRows() {
        return static_cast<std::size_t>(view().selectionModel()->selectedRows().size());
    }

    // The order of these members matters: they are built from top to bottom and destroyed in
    // reverse. The environment needs the folder, the model needs the environment, and the page
    // takes the model and the fakes, so it must come last and go first.
    TemporaryFolder folder;
    AppEnvironment environment = AppEnvironment::sandbox(folder.url());
    LibraryModel model{environment, scanner()};
    DiskFacts facts{model};
    RecordingWorkspace workspace;
    RecordingSavePanel savePanel;
    BrandPage page{model, workspace, facts, savePanel};
};

// With no brand chosen the page covers the whole library: the Brand column is visible, the export
// menu is there and format chips are not.
TEST_F(BrandPageTest, AllPluginsPage) {
    EXPECT_EQ(page.objectName(), "page-brand");
    EXPECT_EQ(page.description().title, "All plugins");
    EXPECT_EQ(items().rowCount(), 5);
    EXPECT_FALSE(view().isColumnHidden(static_cast<int>(ProductColumn::brand)));
    EXPECT_EQ(page.findChild<QAbstractButton*>("brand-chip-VST"), nullptr);
    EXPECT_EQ(page.findChild<QLabel*>("brand-summary")->text(), "5 plugins · 9 files");

    auto* exportMenu = page.findChild<QToolButton*>("brand-export-menu");
    ASSERT_NE(exportMenu, nullptr);
    EXPECT_EQ(exportMenu->text(), "Export Plugin List");
    EXPECT_EQ(titles(*exportMenu->menu()), (QStringList{"CSV…", "Plain Text…", "XML…"}));
    // Choosing a format leads to the save panel, and the recording one keeps the request, so no
    // dialog opens during the test.
    actionTitled(*exportMenu->menu(), "XML…")->trigger();
    ASSERT_EQ(savePanel.requests.size(), 1U);
    EXPECT_EQ(savePanel.requests.front().type.extension, "xml");

    // A product row shows its brand and chips, a file row its path.
    const QModelIndex verb = indexOf("product|acme|verb");
    // Column 1 holds the brand, 2 the formats and 5 the status. The formats of both files are
    // joined into one text, "VST VST3".
    EXPECT_EQ(verb.siblingAtColumn(1).data().toString(), "Acme");
    EXPECT_EQ(verb.siblingAtColumn(2).data().toString(), "VST VST3");
    EXPECT_EQ(verb.siblingAtColumn(5).data().toString(), "VST3 runs on Intel only");
    const QModelIndex file = indexOf("product|acme|verb", verbVST);
    EXPECT_EQ(file.data().toString(), verbVST);
    EXPECT_EQ(file.data(Qt::ToolTipRole).toString(), verbVST);
    // The brand stays blank on a file row, since its product row already shows it. The status
    // joins the file's state and the action offered for it.
    EXPECT_EQ(file.siblingAtColumn(1).data().toString(), "");
    EXPECT_EQ(file.siblingAtColumn(5).data().toString(), "In Unused · Turn back on");
}

// Choosing one brand swaps the parts of the page: the Brand column and export menu go, while a
// website button and format chips can appear. FabFilter has a known site and Acme has none, so
// both cases are covered.
TEST_F(BrandPageTest, OneBrandShowsItsLinksAndFormatChips) {
    page.setBrands(std::set<std::string>{"fabfilter"});
    page.flush();
    EXPECT_EQ(page.description().title, "FabFilter");
    EXPECT_TRUE(view().isColumnHidden(static_cast<int>(ProductColumn::brand)));
    EXPECT_EQ(page.findChild<QToolButton*>("brand-export-menu"), nullptr);
    auto* site = page.findChild<QPushButton*>("brand-website");
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(site->text(), "www.fabfilter.com");
    // The button shows the bare host, but what is handed to the workspace is the full https
    // address.
    site->click();
    ASSERT_EQ(workspace.handedOnURLs().size(), 1U);
    EXPECT_EQ(workspace.handedOnURLs().front().toString(), "https://www.fabfilter.com/");

    page.setBrands(std::set<std::string>{"acme"});
    page.flush();
    EXPECT_EQ(page.findChild<QPushButton*>("brand-website"), nullptr);
    auto* vst = page.findChild<QAbstractButton*>("brand-chip-VST");
    ASSERT_NE(vst, nullptr);
    // The chip's action follows the state of its files. Acme's VST file lies in Unused, so a click
    // offers to turn it back on instead of moving it away.
    EXPECT_EQ(vst->toolTip(), "Turn Acme VST files back on");
    vst->click();
    ASSERT_TRUE(model.pending());
    EXPECT_EQ(model.pending()->plan.kind, OperationKind::turnBackOn);
    EXPECT_EQ(model.pending()->plan.origin, BatchOrigin::brandFormat("Acme", PluginFormat::vst));
    EXPECT_EQ(preparedFiles(*model.pending()), (std::set<std::string>{verbVST}));

    // The third chip is the one for VST3, as the menu title confirms. Its menu covers all four of
    // Acme's VST3 files, while the click above prepared just the one VST file.
    const auto chipMenu = page.makeChipMenu(page.description().chips[2]);
    EXPECT_EQ(titles(*chipMenu), QStringList{"Move All VST3 Files to Trash…"});
    // The operation from the chip click is still pending here, and the new one takes its place.
    chipMenu->actions().front()->trigger();
    EXPECT_EQ(model.pending()->plan.kind, OperationKind::moveToTrash);
    EXPECT_EQ(preparedFiles(*model.pending()),
              (std::set<std::string>{driveOld, driveVST3, echoVST3, verbVST3}));
}

// The selection is kept as row ids, not as positions in the view. That lets it survive rows being
// hidden or rebuilt, until a change of format empties it.
TEST_F(BrandPageTest, SelectionOutlivesSearchAndRescanButNotAFormatChange) {
    select({indexOf("product|acme|echo"), indexOf("product|beta|bass")});
    EXPECT_EQ(table().selection(), (RowIDs{"product|acme|echo", "product|beta|bass"}));
    EXPECT_EQ(table().actionBarState(), (ActionBarState{"2 selected", true}));

    // The search hides Echo and leaves Bass. Both ids stay selected, but the bar counts what is
    // shown, so it says "1 selected" for a selection of two.
    page.setQuery(SearchQuery("bass"));
    page.flush();
    EXPECT_EQ(items().rowCount(), 1);
    EXPECT_EQ(table().selection().size(), 2U);
    EXPECT_EQ(table().actionBarState(), (ActionBarState{"1 selected", true}));
    // The bar moves only the rows still shown.
    page.findChild<QPushButton*>("product-move-trash")->click();
    ASSERT_TRUE(model.pending());
    EXPECT_EQ(preparedFiles(*model.pending()), (std::set<std::string>{bassAU, bassVST3}));
    // Drops the prepared move, so the later steps run without a pending operation.
    model.cancelPending();

    page.setQuery(SearchQuery("zzz"));
    page.flush();
    // With no match the count text is empty, yet the bar's flag stays true because two ids are
    // still selected. After the format change below both are gone and the flag turns false.
    EXPECT_EQ(table().actionBarState(), (ActionBarState{"", true}));
    page.setQuery(SearchQuery());
    page.flush();
    // Clearing the search highlights both rows again without a new click.
    EXPECT_EQ(shownSelectedRows(), 2U);

    // A rescan replaces the inventory, and the rows are matched to the selection again by id.
    QCoro::waitFor(model.rescan());
    page.flush();
    EXPECT_EQ(shownSelectedRows(), 2U);
    EXPECT_EQ(table().selection().size(), 2U);

    page.setFormat(PluginFormat::vst3);
    page.flush();
    EXPECT_TRUE(table().selection().empty());
    EXPECT_EQ(shownSelectedRows(), 0U);
    EXPECT_EQ(table().actionBarState(), (ActionBarState{"", false}));
    EXPECT_FALSE(page.findChild<QWidget*>("product-action-bar")->isEnabled());
}

TEST_F(BrandPageTest, AContextMenuOnARowOutsideTheSelectionActsOnThatRowAlone) {
    select({indexOf("product|acme|echo")});
    const QModelIndex bass = indexOf("product|beta|bass");
    // The right button leaves the selection as it is.
    QTest::mouseClick(view().viewport(), Qt::RightButton, {}, view().visualRect(bass).center());
    EXPECT_EQ(table().selection(), RowIDs{"product|acme|echo"});

    // Bass is not selected, so the menu gets Bass alone and Echo stays out of the move, although
    // Echo remains the selection.
    const RowIDs ids = table().contextRows(bass);
    EXPECT_EQ(ids, RowIDs{"product|beta|bass"});
    const auto menu = table().makeMenu(ids);
    actionTitled(*menu, "Move to Trash")->trigger();
    ASSERT_TRUE(model.pending());
    EXPECT_EQ(preparedFiles(*model.pending()), (std::set<std::string>{bassAU, bassVST3}));
    // On a selected row the menu takes the shown selection.
    EXPECT_EQ(table().contextRows(indexOf("product|acme|echo")), RowIDs{"product|acme|echo"});

    // The menu works on the ids it is given, so it can be tested without opening it. Showing a
    // product reveals its files together in one request.
    actionTitled(*table().makeMenu({"product|acme|echo"}), "Show in Finder")->trigger();
    ASSERT_EQ(workspace.revealed.size(), 1U);
    EXPECT_EQ(pathsOf(workspace.revealed.front()), (std::vector<std::string>{echoAU, echoVST3}));
}

TEST_F(BrandPageTest, AFileRowsButtonPreparesItsMove) {
    const QModelIndex product = indexOf("product|acme|verb");
    // A file row has no rectangle in the view while its product is folded, so the click below
    // needs the product unfolded first.
    view().expand(product);
    const QModelIndex status = indexOf("product|acme|verb", verbVST).siblingAtColumn(5);
    // The button is drawn by the delegate and is no child widget that could be found by name. The
    // delegate's own calculation gives its place, from the cell's rectangle, the view's font and
    // the action for an unused file.
    QStyleOptionViewItem option;
    option.rect = view().visualRect(status);
    option.font = view().font();
    const QRect button = ProductTableDelegate::buttonRect(option, fileAction(BundleState::unused));
    QTest::mouseClick(view().viewport(), Qt::LeftButton, {}, button.center());
    ASSERT_TRUE(model.pending());
    EXPECT_EQ(model.pending()->plan.kind, OperationKind::turnBackOn);
    EXPECT_EQ(preparedFiles(*model.pending()), (std::set<std::string>{verbVST}));

    // The unfolded product stays unfolded when the search changes the rows.
    page.setQuery(SearchQuery("verb"));
    page.flush();
    // The index is looked up again, because the search may have moved the row.
    EXPECT_TRUE(view().isExpanded(indexOf("product|acme|verb")));
}

TEST_F(BrandPageTest, SetAndClearAVersionByHand) {
    // Loads the update records first, since the version menu and the Latest column work on them.
    QCoro::waitFor(model.updates().refresh(model.inventory()));
    page.flush();
    view().expand(indexOf("product|acme|verb"));
    view().selectionModel()->select(indexOf("product|acme|echo"),
                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    const RowIDs echo{"product|acme|echo"};
    auto menu = table().makeMenu(echo);
    // There is no version set by hand yet, so there is nothing to go back from. The entry appears
    // further down, once 9.1 is saved.
    EXPECT_EQ(actionTitled(*menu, "Use found version"), nullptr);
    actionTitled(*menu, "Set version by hand…")->trigger();
    VersionEditor* editor = table().editor();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(table().editing().has_value());
    // The editor works on the product's id, which is the row id without its "product|" prefix.
    EXPECT_EQ(table().editing()->productID, "acme|echo");

    editor->findChild<QLineEdit*>("version-editor-field")->setText("9.1");
    editor->findChild<QPushButton*>("version-editor-save")->click();
    // Saving finishes later than the click, and the editor closing is the sign that it is done.
    // Reading the column before that could still give the old text.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !table().editing().has_value(); }));
    page.flush();
    const QModelIndex latest = indexOf("product|acme|echo").siblingAtColumn(4);
    EXPECT_EQ(latest.data().toString(), "9.1");
    // The same rows with new contents keep what is unfolded and selected.
    EXPECT_TRUE(view().isExpanded(indexOf("product|acme|verb")));
    EXPECT_TRUE(view().selectionModel()->isRowSelected(indexOf("product|acme|echo").row(), {}));
    EXPECT_TRUE(latest.data(Qt::ToolTipRole).toString().startsWith("Set by hand · "));

    menu = table().makeMenu(echo);
    ASSERT_NE(actionTitled(*menu, "Use found version"), nullptr);
    actionTitled(*menu, "Use found version")->trigger();
    // Waits on the model instead of the view. The update record stays, but its latest version is
    // gone, because nothing was found for Echo, and the column then shows a dash.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const auto update = model.visibleUpdate("acme|echo");
        return update && !update->latest;
    }));
    page.flush();
    EXPECT_EQ(indexOf("product|acme|echo").siblingAtColumn(4).data().toString(), "—");

    // A refused text keeps the editor open.
    table().editVersion(*model.visibleUpdate("acme|echo"));
    table().editor()->findChild<QLineEdit*>("version-editor-field")->setText("not a version");
    table().editor()->findChild<QPushButton*>("version-editor-save")->click();
    // A refused text marks the field invalid and leaves the edit in progress, so the wait looks
    // for that mark and not for the editor to close.
    ASSERT_TRUE(QTest::qWaitFor([&] { return table().editor()->isInvalid(); }));
    EXPECT_TRUE(table().editing().has_value());
    // A new table (another format) closes it.
    page.setFormat(PluginFormat::au);
    page.flush();
    EXPECT_FALSE(table().editing().has_value());
}

} // namespace
} // namespace td
