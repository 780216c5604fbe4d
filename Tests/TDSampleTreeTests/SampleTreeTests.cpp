/*
 * Generates sample plug-in trees in temporary folders and uses the manifest of what was planted as
 * the expected result. checkTree drives the main path: generate, scan the manifest's home and
 * system folders, build a catalog from the usable records, find the issues, and compare each group
 * with the manifest. The helpers turn lists of files into sets of paths, so that order does not
 * matter where the manifest promises none. The other tests check that each kind is planted, that
 * the same options give the same tree, and that a second tree in one folder is refused.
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

// As a set, the result loses order and repetition, so a file listed twice would not show in a
// comparison of two sets.
std::set<std::string> pathSet(const std::vector<FileURL>& urls) {
    std::set<std::string> out;
    for (const auto& url : urls) {
        out.insert(url.path());
    }
    return out;
}

// Serves records that keep their file in a url member. For a plain vector of FileURL the overload
// above wins, because a non-template function is preferred on an equal match.
template <class T>
std::set<std::string> pathSet(const std::vector<T>& entries) {
    std::set<std::string> out;
    for (const auto& entry : entries) {
        out.insert(entry.url.path());
    }
    return out;
}

// The order of the groups is dropped but the order of files inside a group is kept, so the finder
// has to list them just as the manifest does.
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

// Flattens the issues of one kind into a single list, for the kinds where the manifest records
// single files and not groups.
std::vector<FileURL> singleFiles(const std::vector<PluginIssue>& issues, IssueKind kind) {
    std::vector<FileURL> out;
    for (const auto& files : issuesOf(issues, kind)) {
        out.insert(out.end(), files.begin(), files.end());
    }
    return out;
}

/// Generates a tree, scans it and checks the scan and its issues against the manifest.
void checkTree(const SampleTreeOptions& options) {
    // Several trees are checked by the same lines, so each failure names the size and seed that
    // reproduce it.
    const std::string label =
        "bundles " + std::to_string(options.bundles) + ", seed " + std::to_string(options.seed);
    const TemporaryFolder folder;
    const SampleTreeManifest manifest = SampleTree::generate(folder.url(), options);
    EXPECT_EQ(manifest.bundleCount(), options.bundles) << label;
    EXPECT_EQ(manifest.home, folder / "home") << label;

    // The roots come from the manifest, so the result depends on the generated tree and not on the
    // plug-ins of the machine running the test.
    const ScanResult scan = PluginScanner(PluginRoot::standard(manifest.home, manifest.system)).scan();
    EXPECT_EQ(pathSet(scan.plugins), pathSet(manifest.plugins)) << label;
    EXPECT_EQ(pathSet(scan.legacyDisabled), pathSet(manifest.legacyDisabled)) << label;
    EXPECT_EQ(pathSet(scan.dataItems), pathSet(manifest.dataItems)) << label;
    EXPECT_EQ(pathSet(scan.unused), pathSet(manifest.unused)) << label;
    EXPECT_EQ(pathSet(scan.unusedDataItems), pathSet(manifest.unusedDataItems)) << label;
    // An unreadable folder would mean that part of the tree was not looked at.
    EXPECT_TRUE(scan.unreadableFolders.empty()) << label;
    // The sets above compare paths only; counting by format also catches a bundle found in the
    // right place but given the wrong format.
    for (const auto& format : allCases<PluginFormat>()) {
        const auto count = static_cast<std::size_t>(
            std::count_if(scan.plugins.begin(), scan.plugins.end(),
                          [&](const BundleRecord& r) { return r.format == format; }));
        EXPECT_EQ(count, manifest.pluginCount(format)) << label << " " << rawValue(format);
    }

    // The catalog takes only records that are plug-ins, while the finder also gets the whole scan,
    // from which it can still report the rest, such as files that are not plug-ins.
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
    // The same manifest list was compared with the scan above; here it has to come back once more
    // as issues.
    EXPECT_EQ(pathSet(singleFiles(issues, IssueKind::legacyDisabled)), pathSet(manifest.legacyDisabled))
        << label;
    EXPECT_EQ(pathSet(singleFiles(issues, IssueKind::notAPlugin)), pathSet(manifest.notAPlugin)) << label;
    EXPECT_EQ(pathSet(singleFiles(issues, IssueKind::orphanData)), pathSet(manifest.orphanData)) << label;
}

TEST(SampleTree, ScansBackToExactlyWhatWasPlanted) {
    // Each pair is a bundle count and a seed. The counts run from a single bundle through 39 and
    // 40 up to 800, so small trees are held to the same exact match as large ones.
    const SampleTreeOptions cases[] = {{1, 1}, {39, 2}, {40, 3}, {300, 7}, {800, 11}};
    for (const auto& options : cases) {
        checkTree(options);
    }
}

TEST(SampleTree, PlantsEveryKindFromFortyBundlesOn) {
    const TemporaryFolder folder;
    const SampleTreeManifest manifest = SampleTree::generate(folder.url(), {300, 5});
    // Guards the other tests: if a kind were not planted, comparing its empty lists would pass
    // without checking anything.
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
    // Each format has to occur too, or its count in checkTree would only compare zero with zero.
    for (const auto& format : allCases<PluginFormat>()) {
        EXPECT_GT(manifest.pluginCount(format), 0U) << rawValue(format);
    }
}

/// Every file of a tree by its path below the base: its bytes, or the target of a link.
std::map<std::string, std::string> contentsOf(const FileURL& base) {
    std::map<std::string, std::string> out;
    for (const auto& entry : fs::recursive_directory_iterator(base.path())) {
        const std::string relative = fs::relative(entry.path(), base.path()).string();
        // Links are asked for first because is_regular_file follows them, and a link to a file
        // would then be recorded with the bytes of its target.
        if (entry.is_symlink()) {
            std::string target = fs::read_symlink(entry.path()).string();
            // Targets below the base lose that prefix, since two trees in different folders could
            // not be equal otherwise: with the base /tmp/x, /tmp/x/home/a becomes "link /home/a".
            // Other targets are kept whole.
            out[relative] = "link " + target.substr(target.starts_with(base.path()) ? base.path().size() : 0);
        } else if (entry.is_regular_file()) {
            std::ifstream file(entry.path(), std::ios::binary);
            std::ostringstream bytes;
            bytes << file.rdbuf();
            out[relative] = bytes.str();
        } else {
            out[relative] = "folder";
        }
    }
    return out;
}

TEST(SampleTree, TheSameSeedAndSizeGiveTheSameTree) {
    const TemporaryFolder first;
    const TemporaryFolder second;
    const TemporaryFolder other;
    // Each manifest is written relative to its own folder, so a and b can be equal although their
    // trees lie in different places.
    const auto a = SampleTree::generate(first.url(), {400, 9}).toJSON(first.url());
    const auto b = SampleTree::generate(second.url(), {400, 9}).toJSON(second.url());
    const auto c = SampleTree::generate(other.url(), {400, 10}).toJSON(other.url());
    EXPECT_EQ(a, b);
    // Only the seed differs here, which shows that it reaches the result.
    EXPECT_NE(a, c);
    // The manifests could agree while the files differ, so the trees themselves are compared as
    // well.
    EXPECT_EQ(contentsOf(first.url()), contentsOf(second.url()));
}

TEST(SampleTree, RefusesAFolderThatHoldsATreeAlready) {
    const TemporaryFolder folder;
    SampleTree::generate(folder.url(), {50, 1});
    // The options are the same as before, so it is the tree already in the folder that makes the
    // second call throw.
    EXPECT_THROW(SampleTree::generate(folder.url(), {50, 1}), std::runtime_error);
}

} // namespace
} // namespace td
