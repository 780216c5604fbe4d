/*
 * Generates sample plug-in trees in temporary folders and compares what the real scanner, catalog
 * and issue finder make of them with the manifest that the generator returns. The manifest is the
 * expected result, so a failure can lie in the generator as well as in the scanning code. Other
 * tests compare whole trees byte by byte to show that the same options give the same tree and that
 * demo fixtures add to it without changing the rest. Helpers turn lists into sets of paths first
 * where order should not count.
 */
#include "Support/TemporaryFolder.hpp"
#include "TDCore/Catalog/Catalog.hpp"
#include "TDCore/Issues/IssueFinder.hpp"
#include "TDCore/Scanning/PluginScanner.hpp"
#include "TDSampleTree/SampleTree.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>

namespace td {
namespace {

using testing::TemporaryFolder;
namespace fs = std::filesystem;

// A set ignores order, but also repeats: a path listed twice compares equal to one listed once.
std::set<std::string> pathSet(const std::vector<FileURL>& urls) {
    std::set<std::string> out;
    for (const auto& url : urls) {
        out.insert(url.path());
    }
    return out;
}

// Serves lists whose entries have a `url`. For a vector of FileURL the plain overload above wins,
// since a non-template is preferred when both fit equally well.
template <class T>
std::set<std::string> pathSet(const std::vector<T>& entries) {
    std::set<std::string> out;
    for (const auto& entry : entries) {
        out.insert(entry.url.path());
    }
    return out;
}

// The order of the groups is ignored, but the order of files within a group is kept, so the
// manifest has to list them in the finder's order.
std::set<std::vector<std::string>> groupSet(const std::vector<std::vector<FileURL>>& groups) {
    std::set<std::vector<std::string>> out;
    for (const auto& group : groups) {
        std::vector<std::string> paths;
        for (const auto& url : group) {
            paths.push_back(url.path());
        }
        out.insert(paths);
    }
    return out;
}

/// The issues of one kind: the files of each, in the finder's order.
std::vector<std::vector<FileURL>> issuesOf(const std::vector<PluginIssue>& issues, IssueKind kind) {
    std::vector<std::vector<FileURL>> out;
    for (const auto& issue : issues) {
        if (issue.kind == kind) {
            out.push_back(issue.files);
        }
    }
    return out;
}

// Joins the files of all issues of a kind into one list, for kinds where the grouping doesn't
// matter; which files were reported together is lost.
std::vector<FileURL> singleFiles(const std::vector<PluginIssue>& issues, IssueKind kind) {
    std::vector<FileURL> out;
    for (const auto& files : issuesOf(issues, kind)) {
        out.insert(out.end(), files.begin(), files.end());
    }
    return out;
}

/// Generates a tree, scans it and checks the scan and its issues against the manifest.
void checkTree(const SampleTreeOptions& options) {
    // Goes into each message, since one test runs this function for many option sets and a failure
    // must tell which one it was.
    const std::string label = "bundles " + std::to_string(options.bundles) + ", seed " +
                              std::to_string(options.seed) + (options.demoFixtures ? ", demo fixtures" : "");
    const TemporaryFolder folder;
    const SampleTreeManifest manifest = SampleTree::generate(folder.url(), options);
    // Fixtures come on top of the requested size: 300 bundles with demo fixtures give 300 plus the
    // number of fixtures.
    EXPECT_EQ(manifest.bundleCount(), options.bundles + manifest.demoFixtures.size()) << label;
    EXPECT_EQ(manifest.demoFixtures.empty(), !options.demoFixtures) << label;
    EXPECT_EQ(manifest.home, folder / "home") << label;

    // Both roots lie where the manifest says the tree was made, so the scan reads the planted
    // folders and not the plug-ins installed on the machine.
    const ScanResult scan = PluginScanner(PluginRoot::standard(manifest.home, manifest.system)).scan();
    EXPECT_EQ(pathSet(scan.plugins), pathSet(manifest.plugins)) << label;
    EXPECT_EQ(pathSet(scan.legacyDisabled), pathSet(manifest.legacyDisabled)) << label;
    EXPECT_EQ(pathSet(scan.dataItems), pathSet(manifest.dataItems)) << label;
    EXPECT_EQ(pathSet(scan.unused), pathSet(manifest.unused)) << label;
    EXPECT_EQ(pathSet(scan.unusedDataItems), pathSet(manifest.unusedDataItems)) << label;
    EXPECT_TRUE(scan.unreadableFolders.empty()) << label;
    // The path sets can't show a bundle found under the wrong format, so the formats are counted
    // separately.
    for (const auto& format : allCases<PluginFormat>()) {
        const auto count = static_cast<std::size_t>(
            std::count_if(scan.plugins.begin(), scan.plugins.end(),
                          [&](const BundleRecord& r) { return r.format == format; }));
        EXPECT_EQ(count, manifest.pluginCount(format)) << label << " " << rawValue(format);
    }

    // The catalog is built from usable plug-ins only, while the finder also gets the whole scan,
    // which still holds the entries that are not plug-ins.
    std::vector<BundleRecord> usable;
    for (const auto& record : scan.all()) {
        if (record.isPlugin()) {
            usable.push_back(record);
        }
    }
    const auto issues = IssueFinder::find(scan, Catalog::build(usable));
    EXPECT_EQ(groupSet(issuesOf(issues, IssueKind::installedTwice)), groupSet(manifest.installedTwice))
        << label;
    EXPECT_EQ(groupSet(issuesOf(issues, IssueKind::samePluginID)), groupSet(manifest.samePluginID)) << label;
    EXPECT_EQ(pathSet(singleFiles(issues, IssueKind::intelOnly)), pathSet(manifest.intelOnly)) << label;
    // The same manifest list was compared with the scan above; here it shows that each of those
    // files also becomes an issue.
    EXPECT_EQ(pathSet(singleFiles(issues, IssueKind::legacyDisabled)), pathSet(manifest.legacyDisabled))
        << label;
    EXPECT_EQ(pathSet(singleFiles(issues, IssueKind::notAPlugin)), pathSet(manifest.notAPlugin)) << label;
    EXPECT_EQ(pathSet(singleFiles(issues, IssueKind::orphanData)), pathSet(manifest.orphanData)) << label;
}

TEST(SampleTree, ScansBackToExactlyWhatWasPlanted) {
    // The fields are the number of bundles, the seed and whether demo fixtures are added. 39 and
    // 40 sit on either side of the size from which issues are planted, and 1 is the smallest tree
    // tried.
    const SampleTreeOptions cases[] = {{1, 1},         {39, 2},        {40, 3},       {300, 7},
                                       {800, 11},      {1, 1, true},   {39, 2, true}, {40, 3, true},
                                       {300, 1, true}, {800, 11, true}};
    for (const auto& options : cases) {
        checkTree(options);
    }
}

TEST(SampleTree, PlantsEveryKindFromFortyBundlesOn) {
    const TemporaryFolder folder;
    const SampleTreeManifest manifest = SampleTree::generate(folder.url(), {300, 5});
    // The comparison with the manifest would also pass if both sides were empty. These counts make
    // sure that a tree of 300 bundles really holds something of each kind.
    const std::pair<const char*, std::size_t> kinds[] = {
        {"installed twice", manifest.installedTwice.size()},
        {"same plug-in ID", manifest.samePluginID.size()},
        {"Intel only", manifest.intelOnly.size()},
        {"legacy disabled", manifest.legacyDisabled.size()},
        {"not a plug-in", manifest.notAPlugin.size()},
        {"orphan data", manifest.orphanData.size()},
        {"unused", manifest.unused.size()},
        {"unused data", manifest.unusedDataItems.size()},
        {"links", manifest.links.size()},
        {"several formats", manifest.productsInSeveralFormats},
    };
    for (const auto& [kind, count] : kinds) {
        EXPECT_GT(count, 0U) << kind;
    }
    for (const auto& format : allCases<PluginFormat>()) {
        EXPECT_GT(manifest.pluginCount(format), 0U) << rawValue(format);
    }
}

/// Every file of a tree by its path below the base: its bytes, or the target of a link.
std::map<std::string, std::string> contentsOf(const FileURL& base) {
    std::map<std::string, std::string> out;
    // The iterator lists a link to a folder but does not enter it, so linked content is not read
    // twice and a link to a parent can't cause a loop.
    for (const auto& entry : fs::recursive_directory_iterator(base.path())) {
        const std::string relative = fs::relative(entry.path(), base.path()).string();
        // Has to come before the file check, because is_regular_file follows links and would
        // record the target's bytes in place of the link.
        if (entry.is_symlink()) {
            std::string target = fs::read_symlink(entry.path()).string();
            // An absolute target inside the tree loses the base, as two trees never share a
            // temporary folder: with base "/tmp/x", "/tmp/x/home/a" becomes "link /home/a". Other
            // targets are kept whole.
            out[relative] = "link " + target.substr(target.starts_with(base.path()) ? base.path().size() : 0);
        } else if (entry.is_regular_file()) {
            std::ifstream file(entry.path(), std::ios::binary);
            std::ostringstream bytes;
            bytes << file.rdbuf();
            out[relative] = bytes.str();
        } else {
            // Folders are recorded too, so an extra or missing empty folder shows up as a
            // difference.
            out[relative] = "folder";
        }
    }
    return out;
}

TEST(SampleTree, TheSameSeedAndSizeGiveTheSameTree) {
    const TemporaryFolder first;
    const TemporaryFolder second;
    const TemporaryFolder other;
    // Each manifest is written relative to its own folder; with absolute paths the two could never
    // be equal.
    const auto a = SampleTree::generate(first.url(), {400, 9}).toJSON(first.url());
    const auto b = SampleTree::generate(second.url(), {400, 9}).toJSON(second.url());
    const auto c = SampleTree::generate(other.url(), {400, 10}).toJSON(other.url());
    EXPECT_EQ(a, b);
    // A different seed must change the result, or a generator that ignored its seed would pass the
    // check above.
    EXPECT_NE(a, c);
    EXPECT_EQ(contentsOf(first.url()), contentsOf(second.url()));
}

/// The manifest's lists without the demo fixtures (the counts follow from the lists).
nlohmann::json listsWithoutFixtures(nlohmann::json json) {
    // The parameter is a copy, so the caller's manifest stays whole. In a manifest without
    // fixtures, the lookup adds a null entry, the loop runs zero times and the erase below removes
    // the entry again, so both kinds of manifest can be passed.
    for (const auto& fixture : json["demoFixtures"]) {
        // Fixtures are taken out of these two lists only; one that showed up in any other list
        // would make the comparison fail.
        for (const char* list : {"plugins", "intelOnly"}) {
            auto& paths = json[list];
            paths.erase(std::remove(paths.begin(), paths.end(), fixture), paths.end());
        }
    }
    json.erase("demoFixtures");
    json.erase("counts");
    return json;
}

// The fixtures come beside the generated entries: the rest of the tree, its files and what the
// manifest lists of it, is the tree made without them.
TEST(SampleTree, DemoFixturesLeaveTheGeneratedPartAlone) {
    // One size below and one above the 40 bundles from which issues are planted, because the
    // choice of fixtures depends on it.
    for (const std::size_t bundles : {20, 300}) {
        const TemporaryFolder plain;
        const TemporaryFolder fixtures;
        const auto without = SampleTree::generate(plain.url(), {bundles, 1});
        const auto with = SampleTree::generate(fixtures.url(), {bundles, 1, true});
        EXPECT_TRUE(without.demoFixtures.empty()) << bundles;
        // Without the option the key is absent altogether, not present with an empty list.
        EXPECT_FALSE(without.toJSON(plain.url()).contains("demoFixtures")) << bundles;
        EXPECT_FALSE(without.toJSON(plain.url())["counts"].contains("demoFixtures")) << bundles;
        EXPECT_EQ(listsWithoutFixtures(with.toJSON(fixtures.url())),
                  listsWithoutFixtures(without.toJSON(plain.url())))
            << bundles;

        auto files = contentsOf(fixtures.url());
        // The slash belongs to the prefix so that the rest matches the keys of contentsOf, which
        // don't start with one.
        const std::string prefix = fixtures.url().path() + "/";
        for (const auto& fixture : with.demoFixtures) {
            const std::string relative = fixture.path().substr(prefix.size());
            // Removes the fixture and everything below it. The added slash keeps a neighbour whose
            // name merely begins with the same text. Parent folders are not removed, so a fixture
            // has to sit in a folder that the plain tree has as well.
            std::erase_if(files, [&](const auto& entry) {
                return entry.first == relative || entry.first.starts_with(relative + "/");
            });
        }
        EXPECT_EQ(files, contentsOf(plain.url())) << bundles;
    }
}

std::vector<BundleRecord> pluginsOf(const ScanResult& scan) {
    std::vector<BundleRecord> usable;
    for (const auto& record : scan.all()) {
        if (record.isPlugin()) {
            usable.push_back(record);
        }
    }
    return usable;
}

// What the demo scenarios look for: products with versions of each vendor of the demo version
// list, the "Pro-Q 3" VST3 in the user's folder, the Pro-Q 4 Audio Unit in the system one, and
// Intel-only files even in a tree too small for planted issues.
TEST(SampleTree, DemoFixturesHoldWhatTheDemoScenariosLookFor) {
    for (const std::size_t bundles : {20, 300}) {
        const TemporaryFolder folder;
        const auto manifest = SampleTree::generate(folder.url(), {bundles, 1, true});
        const ScanResult scan = PluginScanner(PluginRoot::standard(manifest.home, manifest.system)).scan();
        const Catalog catalog = Catalog::build(pluginsOf(scan));

        // Brand ids with the least number of versioned products each must have. These are lower
        // bounds, since generated bundles may add products to the same brand.
        const std::pair<const char*, std::size_t> vendors[] = {{"plugin-alliance", 7},
                                                               {"fabfilter", 5},
                                                               {"oeksound", 3},
                                                               {"aom-factory", 2},
                                                               {"valhalladsp", 4}};
        for (const auto& [key, products] : vendors) {
            const auto brand = std::find_if(catalog.brands.begin(), catalog.brands.end(),
                                            [&](const Brand& b) { return b.id == key; });
            // An assertion, because the iterator is dereferenced below; it ends the whole test, so
            // the remaining vendors and sizes are not tried.
            ASSERT_NE(brand, catalog.brands.end()) << key << " " << bundles;
            std::size_t versioned = 0;
            FormatSet formats;
            for (const auto& product : brand->products) {
                // A product counts only if it shows a version and has at least one active format.
                if (product.productVersionDisplay() && !product.activeFormats().empty()) {
                    ++versioned;
                }
                // Formats are gathered over all products of the brand: one product in one format
                // and another in a second are enough for the check below.
                formats = formats.united(product.activeFormats());
            }
            EXPECT_GE(versioned, products) << key << " " << bundles;
            EXPECT_GE(formats.size(), 2U) << key << " " << bundles;
        }

        const FileURL proQ3 = manifest.home.appending("Library/Audio/Plug-Ins/VST3/FabFilter Pro-Q 3.vst3");
        // Takes the first match in scan order, so the check of its place also fails if a copy
        // elsewhere is listed before it.
        const auto found = std::find_if(scan.plugins.begin(), scan.plugins.end(), [](const BundleRecord& r) {
            return r.fileStem.find("Pro-Q 3") != std::string::npos;
        });
        ASSERT_NE(found, scan.plugins.end()) << bundles;
        EXPECT_EQ(found->url, proQ3) << bundles;
        EXPECT_EQ(catalog.vendorKey(*found), "fabfilter") << bundles;
        const FileURL proQ4 =
            manifest.system.appending("Library/Audio/Plug-Ins/Components/FabFilter Pro-Q 4.component");
        // Looks at the disk and the manifest, not at the scan: the bundle needs its property list
        // at the exact path and must be listed as a fixture.
        EXPECT_TRUE(fs::is_regular_file(proQ4.appending("Contents/Info.plist").path())) << bundles;
        EXPECT_TRUE(pathSet(manifest.demoFixtures).contains(proQ4.path())) << bundles;

        std::size_t intelFixtures = 0;
        for (const auto& url : manifest.intelOnly) {
            intelFixtures += pathSet(manifest.demoFixtures).contains(url.path()) ? 1 : 0;
        }
        // Only a tree without planted Intel-only files gets fixtures of that kind.
        EXPECT_EQ(intelFixtures >= 2, bundles < 40) << bundles;
        // Together with the line above this leaves no middle ground: the tree of 20 needs two or
        // more such fixtures, the tree of 300 none, and a count of one fails at either size.
        EXPECT_EQ(intelFixtures == 0, bundles >= 40) << bundles;
    }
}

TEST(SampleTree, RefusesAFolderThatHoldsATreeAlready) {
    const TemporaryFolder folder;
    // The first call fills the folder. The second uses the same options, so it is refused although
    // it would write the same tree.
    SampleTree::generate(folder.url(), {50, 1});
    EXPECT_THROW(SampleTree::generate(folder.url(), {50, 1}), std::runtime_error);
}

} // namespace
} // namespace td
