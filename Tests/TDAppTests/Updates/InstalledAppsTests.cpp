/*
 * Checks how application bundles are found on disk and turned into rows of installed applications.
 * The helpers write real bundles, each a folder with a Contents/Info.plist, into a temporary
 * folder. The locator tests search folders for a bundle identifier or judge bare paths, while the
 * InstalledApps tests hand in paths through a table, so that reading versions, filtering and
 * sorting are checked apart from the search. Each test builds its own folder or table and shares
 * nothing with the others.
 */
#include "Support/TemporaryFolder.hpp"
#include "TDApp/Updates/FolderAppLocator.hpp"
#include "TDApp/Updates/InstalledApps.hpp"
#include "TDApp/Updates/WorkspaceAppLocator.hpp"
#include "TDPlatform/PropertyList.hpp"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>

namespace td {
namespace {

using testing::TemporaryFolder;

// The encoding in which writeBundle stores the property list; the content is the same in both.
enum class ListForm { xml, binary };

/// Writes an application bundle with the given property-list entries.
FileURL writeBundle(const TemporaryFolder& folder, const std::string& relative, PlistDictionary entries,
                    ListForm form = ListForm::xml) {
    const PlistValue list(std::move(entries));
    folder.writeFile(relative + "/Contents/Info.plist",
                     form == ListForm::xml ? propertyList::toXML(list) : propertyList::toBinary(list));
    // The bundle's own location is returned, not that of its property list, because that is what
    // the locators report and the tests compare.
    return folder / relative;
}

// Stores the version as text. Tests that need it absent or of another type call writeBundle with
// their own entries.
FileURL writeApp(const TemporaryFolder& folder, const std::string& relative, const std::string& bundleID,
                 const std::string& version = "1.0", ListForm form = ListForm::xml) {
    return writeBundle(folder, relative,
                       {{"CFBundleIdentifier", bundleID}, {"CFBundleShortVersionString", version}}, form);
}

// Sorts the paths so that a comparison does not depend on the order in which a locator finds
// bundles. Duplicates are kept, so a bundle reported twice still fails the test.
std::vector<std::string> pathsOf(std::vector<FileURL> urls) {
    std::vector<std::string> paths;
    for (const auto& url : urls) {
        paths.push_back(url.path());
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

TEST(FolderAppLocator, SearchesTwoLevelsAndReadsBothListForms) {
    const TemporaryFolder folder;
    // Direct.app lies one level below Apps and Nested.app two, which is as deep as the search is
    // expected to go. A leading dot in the name does not exclude a bundle.
    const auto direct = writeApp(folder, "Apps/Direct.app", "com.a.app");
    const auto nested = writeApp(folder, "Apps/Vendor/Nested.app", "com.a.app", "1.0", ListForm::binary);
    const auto hidden = writeApp(folder, "Apps/.Hidden.app", "com.a.app");
    // Three levels down: Vendor, Deeper, TooDeep.app.
    writeApp(folder, "Apps/Vendor/Deeper/TooDeep.app", "com.a.app");
    writeApp(folder, "Apps/Outer.app", "com.a.outer");
    // Inner.app carries the wanted identifier but also lies on the third level, inside another
    // bundle, and must not be reported.
    writeApp(folder, "Apps/Outer.app/Contents/Inner.app", "com.a.app");
    // Identifiers are compared with regard to case, so com.a.APP is no match for com.a.app.
    writeApp(folder, "Apps/Other.app", "com.a.APP");
    // A complete property list does not help a folder whose name lacks the .app ending.
    writeApp(folder, "Apps/NotABundle", "com.a.app");
    // From here on come entries that must be passed over without failing the search: an identifier
    // that is a number, a cut-off list, a plain file named like a bundle and a bundle without a
    // list.
    writeBundle(folder, "Apps/Number.app", {{"CFBundleIdentifier", 42}});
    folder.writeFile("Apps/Broken.app/Contents/Info.plist", "<plist><dict><key>CFBundleIdentifier");
    folder.writeFile("Apps/File.app", "a file");
    folder.makeFolder("Apps/Empty.app");
    writeApp(folder, "Elsewhere/Linked.app", "com.a.app");
    // Through the link, Linked.app would be on the second level; its absence from the result shows
    // that linked folders are not entered.
    folder.makeLink("Apps/LinkedVendor", (folder / "Elsewhere").path());

    const FolderAppLocator locator(folder / "Apps");
    EXPECT_EQ(pathsOf(locator.urls("com.a.app")), pathsOf({direct, nested, hidden}));
    EXPECT_EQ(pathsOf(locator.urls("com.a.outer")), pathsOf({folder / "Apps/Outer.app"}));
    EXPECT_TRUE(locator.urls("com.a.none").empty());
    // A folder that does not exist gives an empty result, not an exception.
    EXPECT_TRUE(FolderAppLocator(folder / "Missing").urls("com.a.app").empty());
}

TEST(WorkspaceAppLocator, KeepsOnlyTheApplicationsFolders) {
    const FileURL home("/Users/ana");
    // Paths are judged by their components once "." , ".." and doubled slashes are resolved:
    // /Applications/../tmp/Live.app counts as /tmp/Live.app, and /ApplicationsOld only shares its
    // first letters with /Applications. The Applications folder itself is not inside itself.
    const struct {
        std::string path;
        bool kept;
    } cases[] = {
        {"/Applications/Live.app", true},
        {"/Applications/Ableton/Live.app", true},
        {"/Users/ana/Applications/Live.app", true},
        {"/Users/ana/./Applications//Live.app", true},
        {"/Volumes/Live Installer/Live.app", false},
        {"/Users/ana/Downloads/Live.app", false},
        {"/Users/ana/.Trash/Live.app", false},
        {"/Applications/../tmp/Live.app", false},
        {"/Applications", false},
        {"/ApplicationsOld/Live.app", false},
        {"/Users/anna/Applications/Live.app", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WorkspaceAppLocator::isInApplicationsFolder(FileURL(c.path), home), c.kept) << c.path;
    }
    // A trailing slash on the home folder makes no difference.
    EXPECT_TRUE(WorkspaceAppLocator::isInApplicationsFolder(FileURL("/Users/ana/Applications/X.app"),
                                                            FileURL("/Users/ana/")));
}

TEST(WorkspaceAppLocator, FindsTheHomeApplicationsFolder) {
    const TemporaryFolder home;
    const auto installed = writeApp(home, "Applications/Vendor/Tool.app", "org.tandrel.test.tool");
    writeApp(home, "Downloads/Tool.app", "org.tandrel.test.tool");
    // Both bundles have the same identifier, so only their place decides: the copy in Downloads is
    // dropped.
    EXPECT_EQ(WorkspaceAppLocator(home.url()).urls("org.tandrel.test.tool"), std::vector{installed});
}

/// Hands out fixed locations per bundle identifier and counts the questions.
class TableLocator final : public AppLocator {
public:
    explicit TableLocator(std::map<std::string, std::vector<FileURL>> table) : table_(std::move(table)) {}

    std::vector<FileURL> urls(const std::string& bundleID) const override {
        // Counted before the lookup, so questions about unknown identifiers count too.
        ++questions;
        const auto found = table_.find(bundleID);
        return found == table_.end() ? std::vector<FileURL>{} : found->second;
    }

    // Mutable because the interface declares urls as const. It is a plain integer, so the locator
    // must be asked from one thread at a time.
    mutable int questions = 0;

private:
    std::map<std::string, std::vector<FileURL>> table_;
};

// Builds a catalog entry with a fixed vendor and kind. Without a major version the entry accepts
// any version text.
FeedApp app(std::string name, std::vector<std::string> bundleIDs, std::optional<std::int64_t> major = {}) {
    return FeedApp{"vendor", std::move(name), AppKind::daw, std::move(bundleIDs), major};
}

TEST(InstalledApps, MajorVersionFilter) {
    const TemporaryFolder folder;
    const struct {
        std::string version;
        std::optional<std::int64_t> major;
        bool listed;
    } cases[] = {
        {"12.2.7", 12, true}, {"11.3", 12, false}, {"v12", 12, true},         {"beta", 12, false},
        {"beta", {}, true},   {" 7.0 ", {}, true}, {"12.2 (2025)", 12, true}, {"", {}, true},
    };
    for (const auto& c : cases) {
        // The version is part of the folder name, so each case gets a bundle of its own in the
        // shared folder.
        const auto bundle = writeApp(folder, "Live " + c.version + ".app", "com.live", c.version);
        const TableLocator locator({{"com.live", {bundle}}});
        const auto found = InstalledApps::find({{"live", app("Live", {"com.live"}, c.major)}}, locator);
        // An assertion rather than an expectation, because front() below must not be called on an
        // empty result.
        ASSERT_EQ(found.size(), c.listed ? 1U : 0U) << "'" << c.version << "'";
        if (c.listed) {
            // The row carries the version text exactly as stored; " 7.0 " keeps its spaces.
            EXPECT_EQ(found.front(),
                      (InstalledApp{"live", app("Live", {"com.live"}, c.major), bundle, c.version}));
        }
    }
}

TEST(InstalledApps, BundlesWithoutAVersionTextAreLeftOut) {
    const TemporaryFolder folder;
    const auto noVersion = writeBundle(folder, "A.app", {{"CFBundleIdentifier", "com.a"}});
    const auto numberVersion =
        writeBundle(folder, "B.app", {{"CFBundleIdentifier", "com.a"}, {"CFBundleShortVersionString", 3}});
    folder.writeFile("C.app/Contents/Info.plist", "garbage");
    // This list is well formed, but its root is an array where a dictionary is needed.
    const auto arrayList =
        folder.writeFile("D.app/Contents/Info.plist", propertyList::toXML(PlistArray{"1.0"}));
    const TableLocator locator(
        {{"com.a", {noVersion, numberVersion, folder / "C.app", folder / "D.app", folder / "Missing.app"}}});
    // One check covers all five locations, since a row from any of them would make the result
    // non-empty.
    EXPECT_TRUE(InstalledApps::find({{"a", app("A", {"com.a"})}}, locator).empty());
}

TEST(InstalledApps, OneRowPerBundleAndEntryInNameOrder) {
    const TemporaryFolder folder;
    const auto live = writeApp(folder, "Live.app", "com.live", "12.1");
    const auto liveCopy = writeApp(folder, "Old/Live.app", "com.live", "11.3");
    const auto studio = writeApp(folder, "Studio.app", "com.studio", "7.0");
    const TableLocator locator({
        // Two identifiers of one entry lead to the same bundle, once by another spelling of its path.
        {"com.live", {live, liveCopy}},
        {"com.live.beta", {folder / "./Live.app"}},
        {"com.studio", {studio}},
    });
    const std::map<std::string, FeedApp> catalog{
        {"a-studio", app("Studio", {"com.studio"})},
        {"b-live", app("Live", {"com.live", "com.live.beta"})},
        {"c-live-any", app("Live", {"com.live"})},
    };
    const auto found = InstalledApps::find(catalog, locator);
    std::vector<std::pair<std::string, std::string>> rows;
    for (const auto& item : found) {
        rows.emplace_back(item.key, item.url.path());
    }
    // Rows are ordered by name first, so "Live" precedes "Studio" although a-studio is the first
    // key of the catalog. Rows of one bundle stay together, in key order. The second spelling of
    // Live.app adds no row: two entries with two bundles each and one with a single bundle make
    // five.
    EXPECT_EQ(rows, (std::vector<std::pair<std::string, std::string>>{
                        {"b-live", live.path()},
                        {"c-live-any", live.path()},
                        {"b-live", liveCopy.path()},
                        {"c-live-any", liveCopy.path()},
                        {"a-studio", studio.path()},
                    }));
}

TEST(InstalledApps, EmptyCatalogAsksNothing) {
    const TableLocator locator({});
    EXPECT_TRUE(InstalledApps::find({}, locator).empty());
    EXPECT_EQ(locator.questions, 0);
}

} // namespace
} // namespace td
