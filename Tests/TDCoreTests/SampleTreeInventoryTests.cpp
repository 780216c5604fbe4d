// A scan of a generated sample tree, end to end through the inventory: the issues are exactly
// those the generator planted, every plug-in file lands in the product and brand its name and
// identifier give it, and the same tree gives the same catalog and issue identifiers again.

#include "Support/TemporaryFolder.hpp"
#include "TDCore/Catalog/Inventory.hpp"
#include "TDCore/Scanning/PluginScanner.hpp"
#include "TDSampleTree/SampleTree.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace td {
namespace {

using testing::TemporaryFolder;

// Built on the first call and then shared, so that building the inventories and checking their
// order use the same comparison rules.
const text::LocalizedStandardOrder& english() {
    static const text::LocalizedStandardOrder order("en_US");
    return order;
}

// Keeps the order of the files, so comparisons built on this also check the order inside a group.
std::vector<std::string> pathsOf(const std::vector<FileURL>& urls) {
    std::vector<std::string> out;
    for (const auto& url : urls) {
        out.push_back(url.path());
    }
    return out;
}

// A multiset ignores the order in which groups were planted but still counts them: a group
// reported twice does not equal one planted once.
std::multiset<std::vector<std::string>> groupsOf(const std::vector<std::vector<FileURL>>& groups) {
    std::multiset<std::vector<std::string>> out;
    for (const auto& group : groups) {
        out.insert(pathsOf(group));
    }
    return out;
}

// Wraps each file in a list of its own, the shape issuesOf gives an issue with one file, so that
// both sides can be compared directly.
std::multiset<std::vector<std::string>> singlesOf(const std::vector<FileURL>& files) {
    std::multiset<std::vector<std::string>> out;
    for (const auto& file : files) {
        out.insert({file.path()});
    }
    return out;
}

// Filtering by kind makes an issue filed under the wrong kind fail two comparisons: it is missing
// from one and surplus in the other.
std::multiset<std::vector<std::string>> issuesOf(const Inventory& inventory, IssueKind kind) {
    std::multiset<std::vector<std::string>> out;
    for (const auto& issue : inventory.issues()) {
        if (issue.kind == kind) {
            out.insert(pathsOf(issue.files));
        }
    }
    return out;
}

/// The maker segment of a generated bundle identifier ("com.<maker>.<product>").
std::string makerOf(const BundleRecord& record) {
    // In "com.acme.synth" the dots are at 3 and 8, so substr(4, 4) gives "acme". With a single dot
    // `second` is npos and substr runs to the end of the text; with no dot, or no identifier at
    // all, the result is empty.
    const std::string& id = record.bundleID.value_or("");
    const auto first = id.find('.');
    const auto second = id.find('.', first + 1);
    return first == std::string::npos ? std::string() : id.substr(first + 1, second - first - 1);
}

void expectPlantedIssues(const Inventory& inventory, const SampleTreeManifest& manifest,
                         const std::string& label) {
    EXPECT_EQ(issuesOf(inventory, IssueKind::installedTwice), groupsOf(manifest.installedTwice)) << label;
    EXPECT_EQ(issuesOf(inventory, IssueKind::samePluginID), groupsOf(manifest.samePluginID)) << label;
    EXPECT_EQ(issuesOf(inventory, IssueKind::intelOnly), singlesOf(manifest.intelOnly)) << label;
    EXPECT_EQ(issuesOf(inventory, IssueKind::legacyDisabled), singlesOf(manifest.legacyDisabled)) << label;
    EXPECT_EQ(issuesOf(inventory, IssueKind::notAPlugin), singlesOf(manifest.notAPlugin)) << label;
    EXPECT_EQ(issuesOf(inventory, IssueKind::orphanData), singlesOf(manifest.orphanData)) << label;
    // A single scan of a newly generated tree must not report this kind, so it is checked against
    // empty and not against a planted list.
    EXPECT_TRUE(issuesOf(inventory, IssueKind::cameBack).empty()) << label;

    // The finder's order: kinds in turn, groups by their paths, single files in scan order.
    const auto& issues = inventory.issues();
    for (std::size_t i = 1; i < issues.size(); ++i) {
        const auto& previous = issues[i - 1];
        const auto& issue = issues[i];
        ASSERT_LE(previous.kind, issue.kind) << label << " " << issue.id();
        // Depends on the declaration order of IssueKind: the kinds up to samePluginID are the ones
        // sorted by path, and two neighbours of the same kind must rise strictly by their first
        // file. A new kind placed before samePluginID would come under this check too.
        if (previous.kind == issue.kind && issue.kind <= IssueKind::samePluginID) {
            EXPECT_LT(previous.files.front().path(), issue.files.front().path())
                << label << " " << issue.id();
        }
    }
    std::set<std::string> ids;
    for (const auto& issue : issues) {
        // insert reports false for an identifier already seen, so two issues sharing one fail
        // here.
        EXPECT_TRUE(ids.insert(issue.id()).second) << label << " " << issue.id();
        for (const auto& file : issue.files) {
            // The lookup from a file to its issue kinds must agree with the issue list for each
            // file an issue names.
            EXPECT_TRUE(inventory.issueKinds(file).contains(issue.kind)) << label << " " << file.path();
        }
        if (issue.kind == IssueKind::orphanData) {
            const auto* item = inventory.item(issue.files.front());
            // Guards the dereference below. A failed ASSERT leaves only this helper, so the
            // calling test still goes on to its next check.
            ASSERT_TRUE(item != nullptr && item->data() != nullptr) << label << " " << issue.id();
            EXPECT_TRUE(inventory.owners(*item->data()).empty()) << label << " " << issue.id();
        }
    }
}

void expectProductsAndBrands(const Inventory& inventory, const std::string& label) {
    // One product per planted product name, holding every plug-in file of that name.
    std::map<std::string, std::set<std::string>> filesByStem;
    // The expectation is built from the raw scan, independently of the catalog. Records that are
    // not plug-ins are left out, since no product should hold them.
    for (const auto& record : inventory.scan().all()) {
        if (record.isPlugin()) {
            filesByStem[record.fileStem].insert(record.url.path());
        }
    }
    const Catalog& catalog = inventory.catalog();
    std::size_t products = 0;
    std::set<std::string> brandIDs;
    for (std::size_t b = 0; b < catalog.brands.size(); ++b) {
        const Brand& brand = catalog.brands[b];
        // Brands must be unique by identifier as well as sorted; the order check below compares
        // neighbours only.
        EXPECT_TRUE(brandIDs.insert(brand.id).second) << label << " " << brand.id;
        if (b > 0) {
            EXPECT_TRUE(Catalog::brandPrecedes(catalog.brands[b - 1], brand, english()))
                << label << " " << brand.id;
        }
        // Starts empty for each brand, so a maker name found in one brand cannot leak into the
        // next.
        std::string auMaker;
        for (std::size_t p = 0; p < brand.products.size(); ++p) {
            const Product& product = brand.products[p];
            ++products;
            if (p > 0) {
                EXPECT_TRUE(Catalog::productPrecedes(brand.products[p - 1], product, english()))
                    << label << " " << product.id;
            }
            // The first bundle's stem stands for the whole product, which therefore needs at least
            // one bundle. If a later bundle had another stem, the file sets compared below would
            // differ.
            const std::string& stem = product.bundles.front().fileStem;
            std::set<std::string> files;
            for (const auto& record : product.bundles) {
                files.insert(record.url.path());
                const std::string maker = makerOf(record);
                // The vendor key must be the maker segment of each bundle's identifier, except for
                // the placeholder maker "yourcompany", which belongs under "unknown".
                EXPECT_EQ(product.vendorKey, maker == "yourcompany" ? "unknown" : maker)
                    << label << " " << record.id();
                if (record.format == PluginFormat::au && !record.auNames.empty()) {
                    // Takes the text before the colon, so "Acme: Synth" gives "Acme"; without a
                    // colon the whole name is kept. If several bundles of the brand carry such
                    // names, the last one read decides.
                    auMaker = record.auNames.front().substr(0, record.auNames.front().find(':'));
                }
            }
            EXPECT_EQ(files, filesByStem[stem]) << label << " " << product.id;
            EXPECT_EQ(product.vendorKey, brand.id) << label << " " << product.id;
        }
        // The expected name is chosen in this order: the maker from an Audio Unit name, then
        // "Unknown" for the unknown brand, then the brand identifier itself.
        EXPECT_EQ(brand.name, !auMaker.empty()        ? auMaker
                              : brand.id == "unknown" ? "Unknown"
                                                      : brand.id)
            << label << " " << brand.id;
    }
    // Together with the file sets above, the equal count shows that no planted name was split over
    // several products or lost.
    EXPECT_EQ(products, filesByStem.size()) << label;
}

TEST(SampleTreeInventory, ScanYieldsWhatTheGeneratorPlanted) {
    // Each case gives the number of bundles and then the seed; the label repeats both so that a
    // failure can be reproduced.
    const SampleTreeOptions cases[] = {{400, 5}, {900, 13}};
    for (const auto& options : cases) {
        const std::string label =
            std::to_string(options.bundles) + " bundles, seed " + std::to_string(options.seed);
        const TemporaryFolder folder;
        const SampleTreeManifest manifest = SampleTree::generate(folder.url(), options);
        const Inventory inventory =
            Inventory::build(PluginRoot::standard(manifest.home, manifest.system), english());
        expectPlantedIssues(inventory, manifest, label);
        expectProductsAndBrands(inventory, label);
    }
}

TEST(SampleTreeInventory, BundlesReadInParallelGiveTheSequentialScan) {
    const SampleTreeOptions cases[] = {{40, 3}, {600, 17}};
    for (const auto& options : cases) {
        const std::string label =
            std::to_string(options.bundles) + " bundles, seed " + std::to_string(options.seed);
        const TemporaryFolder folder;
        const SampleTreeManifest manifest = SampleTree::generate(folder.url(), options);
        const PluginScanner scanner(PluginRoot::standard(manifest.home, manifest.system));
        // The scan with one thread is the reference for the parallel ones.
        const ScanResult sequential = scanner.scan(1);
        // Keeps the comparison from passing on nearly empty results: the case of 40 bundles must
        // give at least 20 records.
        ASSERT_GE(sequential.all().size(), options.bundles / 2) << label;
        for (const std::size_t threads : {3U, 16U}) {
            const ScanResult parallel = scanner.scan(threads);
            // EXPECT and not ASSERT, so that the loop below still runs and names the first record
            // that differs.
            EXPECT_TRUE(parallel == sequential) << label << ", " << threads << " threads";
            const auto all = parallel.all();
            const auto expected = sequential.all();
            // The two lists may differ in length when the comparison above has failed, so the
            // index stays within the shorter one.
            for (std::size_t i = 0; i < std::min(all.size(), expected.size()); ++i) {
                ASSERT_TRUE(all[i] == expected[i])
                    << label << ", " << threads << " threads: " << all[i].url.path();
            }
        }
    }
}

/// The catalog and the issue identifiers with the tree's base folder cut from every path.
std::string describe(const Inventory& inventory, const FileURL& base) {
    // Cuts by length alone: with the base "/tmp/x", "/tmp/x/L/A.vst3" becomes "/L/A.vst3". The
    // path must lie under `base`; a path shorter than it makes substr throw.
    const auto relative = [&](std::string path) { return path.substr(base.path().size()); };
    std::string out;
    for (const auto& brand : inventory.catalog().brands) {
        out += brand.id + "=" + brand.name + "\n";
        for (const auto& product : brand.products) {
            out += " " + product.id + "=" + product.name + "\n";
            for (const auto& record : product.bundles) {
                out += "  " + relative(record.url.path()) + "\n";
            }
        }
    }
    for (const auto& issue : inventory.issues()) {
        // Rebuilds an identifier from the kind and the relative paths, joined by '|', because the
        // files' absolute paths contain the base folder and would differ between two trees.
        std::string id(rawValue(issue.kind));
        for (const auto& file : issue.files) {
            id += '|';
            id += relative(file.path());
        }
        out += id + "\n";
    }
    return out;
}

// Two folders filled from the same options must give equal descriptions, and so must a second
// build over the first folder. Since the description is one text written in catalog and issue
// order, a change of order fails as well as a change of content.
TEST(SampleTreeInventory, TheSameTreeGivesTheSameCatalogAndIssueIdentifiers) {
    const TemporaryFolder first;
    const TemporaryFolder second;
    const auto a = SampleTree::generate(first.url(), {300, 21});
    const auto b = SampleTree::generate(second.url(), {300, 21});
    const auto inventoryOf = [](const SampleTreeManifest& manifest) {
        return Inventory::build(PluginRoot::standard(manifest.home, manifest.system), english());
    };
    const std::string description = describe(inventoryOf(a), first.url());
    EXPECT_EQ(describe(inventoryOf(b), second.url()), description);
    EXPECT_EQ(describe(inventoryOf(a), first.url()), description);
}

} // namespace
} // namespace td
