/*
 * Covers the store's tables beside the journal: scans, cached sizes, ignored issues, hand-set and
 * skipped versions, and submitted products. Tests write and read through the store, and use a
 * second Database on the same file to see columns that the store's readers do not return, or to
 * plant rows and triggers. The tables treat a repeated key in two ways: sizes and versions take
 * the newest entry, while ignored issues and submitted products keep the first.
 */
#include "Support/TemporaryFolder.hpp"
#include "TDStore/Store.hpp"
#include "TDStore/StoreError.hpp"

#include <gtest/gtest.h>

namespace td {
namespace {

// The store is declared last because it is opened on path, which in turn comes from the folder.
class StoreTablesTest : public ::testing::Test {
protected:
    testing::TemporaryFolder temporary;
    const std::string path = (temporary / "library.sqlite").path();
    Store store{path};
};

Timestamp at(double seconds) {
    return timestampFromSeconds(seconds);
}

// The scan at 10.5 is recorded second but listed first, and the two at 20 keep the order in which
// they were recorded. Half seconds survive storage.
TEST_F(StoreTablesTest, ScansListOldestFirstThenInInsertionOrder) {
    EXPECT_TRUE(store.scans().empty());
    store.recordScan(at(20), 1, 1);
    store.recordScan(at(10.5), 100, 7);
    store.recordScan(at(20), 2, 2);
    EXPECT_EQ(store.scans(), (std::vector<ScanRow>{{at(10.5), 100, 7}, {at(20), 1, 1}, {at(20), 2, 2}}));
}

// A path has one row, and a size is returned only if the time equals the stored one, so a changed
// file misses the cache. The fractions .25 and .5 are exact in binary, which keeps the comparison
// reliable.
TEST_F(StoreTablesTest, SizeCacheHitsOnlyTheExactModificationTime) {
    store.storeSizes(
        {{"/p/A.vst3", 1700000000.25, 10}, {"/p/B.vst3", 5, 20}, {"/p/A.vst3", 1700000000.5, 30}});
    EXPECT_EQ(store.cachedSize("/p/A.vst3", 1700000000.5), 30) << "the second entry for a path wins";
    EXPECT_EQ(store.cachedSize("/p/A.vst3", 1700000000.25), std::nullopt);
    EXPECT_EQ(store.cachedSize("/p/B.vst3", 5), 20);
    EXPECT_EQ(store.cachedSize("/p/C.vst3", 5), std::nullopt);
    // Replaces the row for this path, so the earlier time 5 no longer matches.
    store.storeSize("/p/B.vst3", 6, 21);
    EXPECT_EQ(store.cachedSize("/p/B.vst3", 6), 21);
    EXPECT_EQ(store.cachedSize("/p/B.vst3", 5), std::nullopt);
    EXPECT_NO_THROW(store.storeSizes({}));
}

TEST_F(StoreTablesTest, FailingSizeEntryStoresNoneOfTheCall) {
    {
        // A trigger that refuses one path stands in for a write that fails part-way.
        Database other(path);
        other.execute("CREATE TRIGGER refuse BEFORE INSERT ON sizes WHEN NEW.path = '/bad' "
                      "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    }
    EXPECT_THROW(store.storeSizes({{"/good", 1, 1}, {"/bad", 1, 2}, {"/later", 1, 3}}), StoreError);
    // This entry came before the refused one and was itself acceptable, so its absence shows that
    // the entire call was undone.
    EXPECT_EQ(store.cachedSize("/good", 1), std::nullopt);
    EXPECT_EQ(store.cachedSize("/later", 1), std::nullopt);
}

// Ignoring an issue again changes neither its kind nor its time: the row keeps the values of the
// first call.
TEST_F(StoreTablesTest, IgnoringKeepsTheFirstRow) {
    store.ignoreIssue("installedTwice|a", "installedTwice", at(1));
    store.ignoreIssue("installedTwice|a", "otherKind", at(2));
    store.ignoreIssue("intelOnly|b", "intelOnly", at(3));
    EXPECT_EQ(store.ignoredIssueIDs(), (std::set<std::string>{"installedTwice|a", "intelOnly|b"}));
    Database other(path);
    const auto rows = other.query("SELECT kind, at FROM ignored_issues WHERE id = 'installedTwice|a'");
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_EQ(rows[0].requiredText("kind"), "installedTwice");
    EXPECT_EQ(rows[0].time("at"), at(1));
    store.stopIgnoring("installedTwice|a");
    // Removing an id that is not stored is allowed and does nothing.
    store.stopIgnoring("never ignored");
    EXPECT_EQ(store.ignoredIssueIDs(), std::set<std::string>{"intelOnly|b"});
}

TEST_F(StoreTablesTest, HandSetVersionsReplaceAndClear) {
    store.setManualVersion("acme|synth", "1.2", at(1));
    store.setManualVersion("acme|synth", "1.3", at(2));
    store.setManualVersion("acme|drums", "4", at(3));
    EXPECT_EQ(store.manualVersions(), (std::map<std::string, ManualVersion>{{"acme|drums", {"4", at(3)}},
                                                                            {"acme|synth", {"1.3", at(2)}}}));
    // Passing no version deletes the row, and is harmless for a product that has none.
    store.setManualVersion("acme|synth", std::nullopt, at(4));
    store.setManualVersion("never|set", std::nullopt, at(4));
    EXPECT_EQ(store.manualVersions(), (std::map<std::string, ManualVersion>{{"acme|drums", {"4", at(3)}}}));
    EXPECT_TRUE(store.skippedVersions().empty()) << "the two version tables are apart";
}

TEST_F(StoreTablesTest, SkippedVersionsReplaceAndClear) {
    store.setSkippedVersion("acme|synth", "2.0", at(1));
    store.setSkippedVersion("acme|synth", "2.1", at(2));
    // The apostrophe would end an SQL string literal early, so this id gets through only if values
    // are kept apart from the statement text.
    store.setSkippedVersion("o'brien|q", "1", at(2));
    EXPECT_EQ(store.skippedVersions(),
              (std::map<std::string, std::string>{{"acme|synth", "2.1"}, {"o'brien|q", "1"}}));
    store.setSkippedVersion("acme|synth", std::nullopt, at(3));
    EXPECT_EQ(store.skippedVersions(), (std::map<std::string, std::string>{{"o'brien|q", "1"}}));
    EXPECT_TRUE(store.manualVersions().empty());
}

// Repeats are ignored both within one call and across calls, so b|y keeps time 5 although it is
// submitted again at 9. An empty set of products is accepted.
TEST_F(StoreTablesTest, SubmittedProductsAreStoredOnceWithTheirFirstTime) {
    store.markSubmitted({"a|x", "b|y", "a|x"}, at(5));
    store.markSubmitted({"b|y"}, at(9));
    store.markSubmitted({}, at(10));
    EXPECT_EQ(store.submittedProductIDs(), (std::set<std::string>{"a|x", "b|y"}));
    Database other(path);
    EXPECT_EQ(other.query("SELECT at FROM submitted WHERE product_id = 'b|y'")[0].time("at"), at(5));
}

// A row whose key or version is not text is left out of the result instead of making the read
// fail.
TEST_F(StoreTablesTest, RowsWithoutTextAreSkipped) {
    {
        Database other(path);
        // Text columns turn numbers into text, so only a BLOB is a value that is not text.
        other.execute(
            "INSERT INTO manual_versions VALUES (x'07', '1.0', 1); INSERT INTO skipped_versions VALUES "
            "('p|q', x'03', 1); INSERT INTO submitted VALUES (x'08', 1); INSERT INTO ignored_issues "
            "VALUES (x'09', 'k', 1)");
    }
    EXPECT_TRUE(store.manualVersions().empty());
    // This row has a proper key, so it is dropped for its version alone.
    EXPECT_TRUE(store.skippedVersions().empty());
    EXPECT_TRUE(store.submittedProductIDs().empty());
    EXPECT_TRUE(store.ignoredIssueIDs().empty());
}

} // namespace
} // namespace td
