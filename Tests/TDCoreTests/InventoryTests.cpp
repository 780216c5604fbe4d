/*
 * Checks how Inventory turns a scan into items that can be looked up by path, a catalog of usable
 * plugins, and issues. Most tests hand a made-up ScanResult to Inventory::build and then query the
 * result with paths or freshly built records. One test calls the constructor directly to watch how
 * records on the same path compete, and the last one lets build scan a real temporary folder tree.
 * The numbers and names expected by several tests depend on the shared sample scan.
 */
#include "BundleFixtures.hpp"
#include "Support/RecordFixtures.hpp"
#include "TDCore/Catalog/Inventory.hpp"

#include <algorithm>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <variant>
#include <vector>

namespace td {
namespace {

using testing::Bundle;
using testing::dataItem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::pathsOf;

// Both folders end in a slash because at() joins by plain concatenation and adds none.
constexpr const char* vst3 = "/Users/ana/Library/Audio/Plug-Ins/VST3/";
constexpr const char* unusedVST3 = "/Users/ana/Library/Audio/Plug-Ins/VST3 (Unused)/";

std::string at(const char* folder, const std::string& name) {
    return std::string(folder) + name;
}

// An id holds the kind and the paths in order, so comparing these strings checks the grouping, the
// order of paths and the order of issues at once.
std::vector<std::string> ids(const std::vector<PluginIssue>& issues) {
    std::vector<std::string> out;
    for (const auto& issue : issues) {
        out.push_back(issue.id());
    }
    return out;
}

std::vector<PluginRoot> standardRoots() {
    // The first argument is the home folder and the second the base of the system, which gives
    // roots such as /Users/ana/Library/Audio/Plug-Ins/VST3 and /Library/Audio/Plug-Ins/VST3.
    return PluginRoot::standard(FileURL("/Users/ana"), FileURL("/"));
}

Inventory inventoryOf(ScanResult scan) {
    // This overload takes a finished scan, so the paths in these tests need not exist on disk.
    return Inventory::build(standardRoots(), std::move(scan), text::LocalizedStandardOrder("en_US"));
}

/// A user VST3 folder with a duplicate, an Intel-only copy, a broken bundle, data beside them
/// and an Unused folder with a bundle and its presets.
ScanResult sampleScan() {
    ScanResult scan;
    // The two Comp files share vendor, format and stem, which makes them one installed-twice
    // group. Only the newer one is limited to x86_64, so exactly one file ends up with two kinds
    // of issue.
    scan.plugins = {
        Bundle(at(vst3, "Comp.vst3")).id("com.acme.comp").version("2.0").archs({Arch::x86_64}),
        Bundle(at(vst3, "Old/Comp.vst3")).id("com.acme.comp").version("1.0"),
        Bundle(at(vst3, "Broken.vst3")).noInfoPlist(),
        Bundle(at(vst3, "Serum.vst3")).id("com.xfer.serum"),
    };
    // The true flag marks a folder. Serum Presets and Comp Manual.pdf each begin with the stem of
    // a plugin beside them and so have an owner; Lonely matches none and becomes orphan data.
    scan.dataItems = {dataItem(at(vst3, "Serum Presets"), true), dataItem(at(vst3, "Comp Manual.pdf"), false),
                      dataItem(at(vst3, "Lonely"), true)};
    scan.unused = {Bundle(at(unusedVST3, "Lead.vst3")).id("com.acme.lead").state(BundleState::unused)};
    scan.unusedDataItems = {
        dataItem(at(unusedVST3, "Lead Presets"), true, PluginFormat::vst3, BundleState::unused)};
    return scan;
}

TEST(Inventory, OnlyUsablePluginsReachTheCatalogButEveryRecordIsAnItem) {
    const auto inventory = inventoryOf(sampleScan());
    const InventoryItem* broken = inventory.item(FileURL(at(vst3, "Broken.vst3")));
    ASSERT_NE(broken, nullptr);
    EXPECT_NE(broken->bundle(), nullptr);
    // The broken bundle is still an item with a bundle record, but without a product key, since it
    // was kept out of the catalog. The unused Lead.vst3 does get a key: being switched off does
    // not exclude a plugin.
    EXPECT_FALSE(inventory.catalog().keysByPath.productKey(at(vst3, "Broken.vst3")));
    EXPECT_TRUE(inventory.catalog().keysByPath.productKey(at(unusedVST3, "Lead.vst3")));
    // The catalog shares the inventory's numbers of paths, which number the data items too.
    EXPECT_FALSE(inventory.catalog().keysByPath.vendor(at(vst3, "Serum Presets")));
    EXPECT_FALSE(inventory.catalog().keysByPath.vendor(at(unusedVST3, "Lead Presets")));
    const InventoryItem* presets = inventory.item(FileURL(at(vst3, "Serum Presets")));
    ASSERT_NE(presets, nullptr);
    EXPECT_NE(presets->data(), nullptr);
    // Four plugins, three data items, one unused bundle and one unused data item make nine; the
    // data items among them are three plus one. A record added to the sample scan changes both
    // numbers.
    EXPECT_EQ(inventory.items().size(), 9U);
    const auto dataItems = std::count_if(inventory.items().begin(), inventory.items().end(),
                                         [](const InventoryItem& item) { return item.data() != nullptr; });
    EXPECT_EQ(dataItems, 4);
}

TEST(Inventory, ItemLookupStandardizesThePathButResolvesNoLink) {
    const auto inventory = inventoryOf(sampleScan());
    // Dot segments, a trailing slash and doubled slashes are folded before the lookup, so
    // VST3/Old/../Serum.vst3 finds VST3/Serum.vst3. The path through "VST3 link" could match only
    // by asking the file system, which the lookup must not do.
    const struct {
        std::string url;
        bool found;
    } cases[] = {
        {at(vst3, "Serum.vst3"), true},
        {at(vst3, "Old/../Serum.vst3"), true},
        {at(vst3, "./Serum.vst3/"), true},
        {at(vst3, "Serum.vst3//"), true},
        {"/Users/ana/Library/Audio/Plug-Ins/VST3 link/Serum.vst3", false},
        {at(vst3, "Nothing.vst3"), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(inventory.item(FileURL(c.url)) != nullptr, c.found) << c.url;
    }
}

TEST(Inventory, OwnersAndOwnedDataItems) {
    const auto inventory = inventoryOf(sampleScan());
    // The argument is a new record rather than one taken from the inventory, so it is matched by
    // its value. An item that was never scanned gives an empty result, not a failure.
    EXPECT_THAT(pathsOf(inventory.owners(dataItem(at(vst3, "Serum Presets"), true))),
                ElementsAre(at(vst3, "Serum.vst3")));
    EXPECT_THAT(inventory.owners(dataItem(at(vst3, "Lonely"), true)), IsEmpty());
    EXPECT_THAT(inventory.owners(dataItem(at(vst3, "Not Scanned"), true)), IsEmpty());

    // This record lacks the bundle identifier of the scanned one, so the lookup cannot rest on it.
    const BundleRecord lead = Bundle(at(unusedVST3, "Lead.vst3")).state(BundleState::unused);
    const auto owned = inventory.dataItems(lead);
    ASSERT_EQ(owned.size(), 1U);
    EXPECT_EQ(owned.front().url.path(), at(unusedVST3, "Lead Presets"));
    EXPECT_EQ(owned.front().state, BundleState::unused);
    EXPECT_THAT(inventory.dataItems(Bundle(at(vst3, "Broken.vst3"))), IsEmpty());
    const auto comp = inventory.dataItems(Bundle(at(vst3, "Comp.vst3")));
    ASSERT_EQ(comp.size(), 1U);
    EXPECT_EQ(comp.front().url.path(), at(vst3, "Comp Manual.pdf"));
}

TEST(Inventory, IssueKindsOfAFile) {
    const auto inventory = inventoryOf(sampleScan());
    // The kinds form a set because one file can belong to several issues: Comp.vst3 has a second
    // copy and also runs on x86_64 only.
    EXPECT_EQ(inventory.issueKinds(FileURL(at(vst3, "Comp.vst3"))),
              (IssueKindSet{IssueKind::installedTwice, IssueKind::intelOnly}));
    EXPECT_EQ(inventory.issueKinds(FileURL(at(vst3, "Old/Comp.vst3"))),
              IssueKindSet{IssueKind::installedTwice});
    EXPECT_EQ(inventory.issueKinds(FileURL(at(vst3, "Broken.vst3"))), IssueKindSet{IssueKind::notAPlugin});
    EXPECT_EQ(inventory.issueKinds(FileURL(at(vst3, "Lonely"))), IssueKindSet{IssueKind::orphanData});
    EXPECT_TRUE(inventory.issueKinds(FileURL(at(vst3, "Serum.vst3"))).empty());
}

TEST(Inventory, RootOfAPathIsLexical) {
    const auto inventory = inventoryOf(ScanResult());
    // The answer comes from the text of the path alone. A file in the "(Unused)" folder belongs to
    // the plain root beside it, while a root or its Unused folder is not inside itself. VST3x only
    // shares its first letters with VST3, so the match has to end at a whole path component. A
    // null root means that no root is expected.
    const struct {
        std::string url;
        const char* root;
    } cases[] = {
        {at(unusedVST3, "Foo.vst3"), "/Users/ana/Library/Audio/Plug-Ins/VST3"},
        {at(vst3, "Brand/Foo.vst3"), "/Users/ana/Library/Audio/Plug-Ins/VST3"},
        {"/Library/Audio/Plug-Ins/VST3/Foo.vst3", "/Library/Audio/Plug-Ins/VST3"},
        {"/Library/Application Support/Avid/Audio/Plug-Ins (Unused)/X.aaxplugin",
         "/Library/Application Support/Avid/Audio/Plug-Ins"},
        {"/Users/ana/Library/Audio/Plug-Ins/VST3", nullptr},
        {"/Users/ana/Library/Audio/Plug-Ins/VST3 (Unused)", nullptr},
        {"/Users/ana/Library/Audio/Plug-Ins/VST3x/Foo.vst3", nullptr},
    };
    for (const auto& c : cases) {
        const PluginRoot* root = inventory.root(FileURL(c.url));
        // The rows without a root need their own branch, because the pointer is null there and the
        // path comparison would dereference it.
        if (c.root == nullptr) {
            EXPECT_EQ(root, nullptr) << c.url;
        } else {
            ASSERT_NE(root, nullptr) << c.url;
            EXPECT_EQ(root->url.path(), c.root) << c.url;
        }
    }
    EXPECT_EQ(inventory.root(FileURL(at(unusedVST3, "Foo.vst3")))->scope, RootScope::user);
}

TEST(Inventory, OnePathHoldsOneItemTheLaterWinning) {
    ScanResult scan;
    const BundleRecord first = Bundle(at(vst3, "Twice.vst3")).id("com.acme.t").version("1");
    const BundleRecord second = Bundle(at(vst3, "Twice.vst3")).id("com.acme.t").version("2");
    // Both records lie on one path in one list, so the item must hold version 2, the one that
    // comes later.
    scan.plugins = {first, second};
    scan.dataItems = {dataItem(at(vst3, "Shared"), true)};
    // Here a data item and an unused bundle claim the same path. The data item is expected to
    // stay, which means that data items are entered after the unused bundles.
    scan.unused = {Bundle(at(vst3, "Shared")).state(BundleState::unused)};
    // The empty catalog and the empty last argument leave only the records of the scan to be
    // observed.
    const auto inventory = Inventory(standardRoots(), scan, Catalog(), {});
    EXPECT_EQ(inventory.items().size(), 2U);
    const InventoryItem* item = inventory.item(FileURL(at(vst3, "Twice.vst3")));
    ASSERT_NE(item, nullptr);
    const BundleRecord* twice = item->bundle();
    ASSERT_NE(twice, nullptr);
    EXPECT_EQ(twice->rawVersion, "2");
    EXPECT_NE(inventory.item(FileURL(at(vst3, "Shared")))->data(), nullptr);
}

TEST(Inventory, CanonicallyEquivalentPathsAreOnePath) {
    ScanResult scan;
    // The scanned name holds é as one code point, while the lookup spells it as e followed by a
    // combining accent. The bytes differ, yet both must lead to the same item.
    scan.plugins = {Bundle(at(vst3, "Caf\xC3\xA9.vst3")).id("com.acme.c")};
    const auto inventory = inventoryOf(scan);
    EXPECT_NE(inventory.item(FileURL(at(vst3, "Cafe\xCC\x81.vst3"))), nullptr);
}

TEST(Inventory, BuildScansTheRoots) {
    const td::testing::TemporaryFolder folder;
    // Only the two VST3 folders are created below, so the scan also has to cope with standard
    // roots that do not exist.
    const auto roots = PluginRoot::standard(folder / "home", folder / "system");
    td::testing::writePlugin(folder, "system/Library/Audio/Plug-Ins/VST3/Comp.vst3", "com.acme.comp");
    td::testing::writePlugin(folder, "home/Library/Audio/Plug-Ins/VST3/Comp.vst3", "com.acme.comp");
    folder.makeFolder("home/Library/Audio/Plug-Ins/VST3/Comp Presets");
    folder.makeFolder("home/Library/Audio/Plug-Ins/VST3/Lost Presets");
    const auto inventory = Inventory::build(roots, text::LocalizedStandardOrder("en_US"));
    EXPECT_EQ(inventory.roots(), roots);
    ASSERT_EQ(inventory.catalog().brands.size(), 1U);
    EXPECT_EQ(inventory.catalog().brands.front().products.front().id, "acme|comp");
    const std::string system = (folder / "system/Library/Audio/Plug-Ins/VST3/Comp.vst3").path();
    const std::string home = (folder / "home/Library/Audio/Plug-Ins/VST3").path();
    // The two copies are written alike, so the system copy is listed first. The orphan follows the
    // group, and Comp Presets is absent because the home copy owns it.
    EXPECT_THAT(ids(inventory.issues()), ElementsAre("installedTwice|" + system + "|" + home + "/Comp.vst3",
                                                     "orphanData|" + home + "/Lost Presets"));
    // Only the copy in the same folder is an owner; the system copy has the same stem but lies
    // elsewhere.
    EXPECT_THAT(pathsOf(inventory.owners(dataItem(home + "/Comp Presets", true))),
                ElementsAre(home + "/Comp.vst3"));
}

} // namespace
} // namespace td
