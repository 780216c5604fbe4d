/*
 * Drives a live storage page over a LibraryModel whose scan and file sizes come from lambdas, so
 * counts and sizes are known in advance. The fixture starts the model, waits until the files have
 * their sizes and then shows the page. Tests find buttons by object name, click them, and read the
 * effect from the opened brands, the model's pending operation or the page's view state. The page
 * rebuilds in a later turn of the event loop, so events must be processed after a change and the
 * buttons looked up again.
 */
#include "Support/RecordFixtures.hpp"
#include "Support/TemporaryFolder.hpp"
#include "TDApp/Library/LibraryModel.hpp"
#include "Tandrel/LibraryPages/StoragePage.hpp"
#include "Tandrel/LibraryPages/TextButton.hpp"
#include "Tandrel/Theme/NoSearchResults.hpp"
#include "TandrelTests/Shell/BrandInventory.hpp"

#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>
#include <string>
#include <vector>

namespace td {
namespace {

const std::string unusedComponent = "/Library/Audio/Plug-Ins/Components (Unused)/Gone.component";

/// A library model on a sandbox whose scans find 11 numbered brands (brand n with n files) and one
/// more Audio Unit of the first brand in Unused; every file measures one byte.
struct StorageLibrary {
    // The brands hold 1 + 2 + … + 11 = 66 active files; with the one in Unused the scan finds 67,
    // the number the tests below count on.
    StorageLibrary()
        : model(
              AppEnvironment::sandbox(folder.url()),
              [](std::vector<PluginRoot> roots) {
                  ScanResult scan =
                      testing::scanOf(testing::numberedBrands(11, [](int number) { return number; }));
                  // Added to the scan before the inventory is built, so this file goes through the
                  // same grouping as the active ones.
                  scan.unused.push_back(
                      testing::Bundle(unusedComponent).id("com.maker01.gone").state(BundleState::unused));
                  return Inventory::build(std::move(roots), std::move(scan));
              },
              LibraryModel::Sizer{[](const FileURL&) -> std::optional<double> { return 1.0; },
                                  [](const FileURL&) -> std::int64_t { return 1; }}) {}

    // Declared before the model, because the model's environment is built from the folder's URL;
    // the folder also outlives the model.
    testing::TemporaryFolder folder;
    LibraryModel model;
};

// Searches the whole widget tree below the page, not just its direct children. The pointers belong
// to the page, so fetch them anew after a rebuild.
std::vector<TextButton*> buttons(const StoragePage& page, const char* name) {
    const auto found = page.findChildren<TextButton*>(QString::fromUtf8(name));
    return {found.begin(), found.end()};
}

// The text must match exactly, including the "…" character; the first match wins, and nullptr
// means there is none.
TextButton* button(const StoragePage& page, const char* name, const QString& text) {
    for (TextButton* found : buttons(page, name)) {
        if (found->text() == text) {
            return found;
        }
    }
    return nullptr;
}

class StoragePageTest : public ::testing::Test {
protected:
    void SetUp() override {
        QCoro::waitFor(library.model.start());
        // All 67 files must have a size before the page is shown, or its order and totals could
        // still change during a test. A failed assertion here keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitFor([this] { return library.model.sizes().size() == 67; }, 20000));
        QCoreApplication::processEvents();
        page.resize(1100, 900);
        page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    }

    /// Lets the page's pending rebuild run.
    void settle() { QCoreApplication::processEvents(); }

    // The page refers to the model and its callback writes to the list of opened brands, so both
    // are declared before it and destroyed after it.
    StorageLibrary library;
    std::vector<std::string> opened;
    StoragePage page{library.model, [this](const std::string& brandID) { opened.push_back(brandID); }};
};

TEST(StoragePageBeforeScan, ShowsNothingUntilTheFirstScan) {
    StorageLibrary library;
    // The model has not been started here, so the page has no inventory to describe; the callback
    // may be empty because nothing is clicked.
    StoragePage page(library.model, {});
    EXPECT_EQ(page.objectName(), QStringLiteral("page-storage"));
    EXPECT_FALSE(page.description());
    EXPECT_TRUE(page.findChildren<TextButton*>().isEmpty());
    QCoro::waitFor(library.model.rescan());
    QCoreApplication::processEvents();
    ASSERT_TRUE(page.description());
    EXPECT_FALSE(page.findChildren<TextButton*>().isEmpty());
}

TEST_F(StoragePageTest, BrandAndProductNamesOpenTheirBrand) {
    ASSERT_EQ(buttons(page, "storage-brand").size(), 10U);
    // Maker 11 has 11 files of one byte, more than any other brand, so it is certain to be among
    // the ten rows shown of the 11 brands.
    TextButton* largest = button(page, "storage-brand", QStringLiteral("Maker 11"));
    ASSERT_NE(largest, nullptr);
    QTest::mouseClick(largest, Qt::LeftButton);
    EXPECT_EQ(opened, std::vector<std::string>{"maker11"});

    const auto products = buttons(page, "storage-product");
    ASSERT_EQ(products.size(), 10U);
    QTest::mouseClick(products.front(), Qt::LeftButton);
    ASSERT_EQ(opened.size(), 2U);
    // The products tie at one byte, so the test takes the expected brand from the page's
    // description instead of naming one.
    EXPECT_EQ(opened.back(), page.description()->products.front().brandID);
}

TEST_F(StoragePageTest, MoveButtonsPrepareTheirOperations) {
    TextButton* moveAU = button(page, "storage-move-format", QStringLiteral("Move all AU to Unused…"));
    ASSERT_NE(moveAU, nullptr);
    QTest::mouseClick(moveAU, Qt::LeftButton);
    ASSERT_TRUE(library.model.pending());
    EXPECT_EQ(library.model.pending()->summary.kind, OperationKind::moveToUnused);
    EXPECT_EQ(library.model.pending()->summary.origin, BatchOrigin::storageFormat(PluginFormat::au));
    const OperationPlan& plan = library.model.pending()->plan;
    // A file the plan cannot move is listed as skipped, so the sum is what must reach 66; the 67th
    // file is already in Unused.
    EXPECT_EQ(plan.moves.size() + plan.skipped.size(), 66U) << "every active AU, none from Unused";

    // The first operation is dropped, so that what is read below comes from the trash button.
    library.model.cancelPending();
    const auto trash = buttons(page, "storage-trash-unused");
    ASSERT_EQ(trash.size(), 1U);
    EXPECT_EQ(trash.front()->text(), QStringLiteral("Move All Unused to Trash…"));
    QTest::mouseClick(trash.front(), Qt::LeftButton);
    ASSERT_TRUE(library.model.pending());
    EXPECT_EQ(library.model.pending()->summary.kind, OperationKind::moveToTrash);
    EXPECT_EQ(library.model.pending()->summary.origin, BatchOrigin::storageUnused());
}

TEST_F(StoragePageTest, ExpansionSurvivesRebuildsAndTheSearchFiltersBothLists) {
    // The toggle names the total, 11, while ten rows are shown.
    TextButton* toggle = button(page, "storage-brands-toggle", QStringLiteral("Show all 11 brands"));
    ASSERT_NE(toggle, nullptr);
    QTest::mouseClick(toggle, Qt::LeftButton);
    settle();
    EXPECT_EQ(buttons(page, "storage-brand").size(), 11U);
    EXPECT_NE(button(page, "storage-brands-toggle", QStringLiteral("Show fewer brands")), nullptr);

    // A rescan brings a new inventory and the rows are built again, so the expansion has to live
    // in the view state and not in the widgets.
    QCoro::waitFor(library.model.rescan());
    settle();
    EXPECT_TRUE(page.viewState().showAllBrands);
    EXPECT_EQ(buttons(page, "storage-brand").size(), 11U);

    page.setQuery(SearchQuery("zzz"));
    settle();
    EXPECT_TRUE(buttons(page, "storage-brand").empty());
    EXPECT_TRUE(buttons(page, "storage-brands-toggle").empty());
    EXPECT_TRUE(buttons(page, "storage-products-toggle").empty());
    QStringList notices;
    for (const NoSearchResults* notice : page.findChildren<NoSearchResults*>()) {
        notices << notice->title();
    }
    // The comparison also fixes the order: the notice for brands comes before the one for plugins.
    EXPECT_EQ(notices, (QStringList{QStringLiteral("No brands match “zzz”"),
                                    QStringLiteral("No plugins match “zzz”")}));

    // This matches all the brands, so the list holds the 66 active files and the one in Unused.
    page.setQuery(SearchQuery("maker"));
    settle();
    EXPECT_EQ(buttons(page, "storage-product").size(), 67U) << "every product, not only the 20 largest";
}

} // namespace
} // namespace td
