/*
 * Checks which issues IssueFinder reports for a scan, which files each one lists and in what
 * order. Most tests build records by hand, let find run over the whole scan together with a
 * catalog of its usable plugins, and compare the ids of the issues. Others call a single finder
 * such as installedTwice or orphanData, so that other kinds of issue cannot mix in. The paths are
 * never opened; names, identifiers, versions and states in the records decide everything.
 */
#include "Support/RecordFixtures.hpp"
#include "TDCore/Catalog/Catalog.hpp"
#include "TDCore/Issues/IssueFinder.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace td {
namespace {

using testing::Bundle;
using testing::dataItem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr const char* systemVST3 = "/Library/Audio/Plug-Ins/VST3/";
constexpr const char* userVST3 = "/Users/ana/Library/Audio/Plug-Ins/VST3/";

std::string at(const char* folder, const std::string& name) {
    return std::string(folder) + name;
}

std::vector<PluginIssue> issuesOf(const ScanResult& scan) {
    std::vector<BundleRecord> plugins;
    // The catalog receives only records that pass isPlugin, but find gets the complete scan. It
    // needs both, because a broken bundle is missing from the catalog and still has to be reported
    // as notAPlugin.
    for (const auto& record : scan.all()) {
        if (record.isPlugin()) {
            plugins.push_back(record);
        }
    }
    return IssueFinder::find(scan, Catalog::build(plugins, text::LocalizedStandardOrder("en_US")));
}

ScanResult pluginsScan(std::vector<BundleRecord> plugins) {
    // The other lists of the scan stay empty, so issues about data items or disabled files cannot
    // appear in tests that use this helper.
    ScanResult scan;
    scan.plugins = std::move(plugins);
    return scan;
}

std::vector<std::string> ids(const std::vector<PluginIssue>& issues) {
    std::vector<std::string> out;
    for (const auto& issue : issues) {
        out.push_back(issue.id());
    }
    return out;
}

TEST(IssueFinder, EmptyScanHasNoIssues) {
    EXPECT_THAT(issuesOf(ScanResult()), IsEmpty());
}

TEST(IssueFinder, InstalledTwiceListsTheNewestCopyFirst) {
    // Both copies share format, vendor and stem and so always form a group; the cases vary only
    // folder and version.
    const auto comp = [](const char* folder) { return Bundle(at(folder, "Comp.vst3")).id("com.acme.comp"); };
    const std::string sys = at(systemVST3, "Comp.vst3");
    const std::string usr = at(userVST3, "Comp.vst3");
    // In each case the copy expected first is given last, so merely keeping the input order would
    // fail. Versions compare by number: 1.10 beats 1.2 because 10 is greater than 2, although it
    // sorts lower as text. 1.2.0 and 1.2 are equal, and "beta" ranks as no version at all, below
    // any that can be parsed.
    const struct {
        const char* name;
        std::vector<BundleRecord> plugins;
        std::string id;
    } cases[] = {
        {"higher version first",
         {comp(systemVST3).version("1.2"), comp(userVST3).version("1.10")},
         "installedTwice|" + usr + "|" + sys},
        {"equal versions: system first",
         {comp(userVST3).version("1.2.0"), comp(systemVST3).version("1.2")},
         "installedTwice|" + sys + "|" + usr},
        {"no versions: system first",
         {comp(userVST3), comp(systemVST3)},
         "installedTwice|" + sys + "|" + usr},
        {"a version beats none",
         {comp(systemVST3), comp(userVST3).version("0.1")},
         "installedTwice|" + usr + "|" + sys},
        {"an unparsable version counts as none",
         {comp(systemVST3).version("beta"), comp(userVST3).version("2")},
         "installedTwice|" + usr + "|" + sys},
    };
    for (const auto& c : cases) {
        EXPECT_THAT(ids(issuesOf(pluginsScan(c.plugins))), ElementsAre(c.id)) << c.name;
    }
}

TEST(IssueFinder, InstalledTwiceGroupsByFormatVendorAndTheStemsNameKey) {
    // Two files are copies only if format, vendor and the key of the stem all agree. The key
    // ignores case and the underscore, so Comp and comp_ match, but it keeps a suffix such as
    // (Mono). Records without an identifier have no known vendor and are not grouped, even with
    // equal stems. A WaveShell is left out although vendor and stem agree.
    const struct {
        const char* name;
        BundleRecord first;
        BundleRecord second;
        bool grouped;
    } cases[] = {
        {"stems differing in case and underscore", Bundle("/L/VST3/Comp.vst3").id("com.acme.c"),
         Bundle("/L/VST3/x/comp_.vst3").id("com.acme.c"), true},
        {"variant suffix", Bundle("/L/VST3/Comp.vst3").id("com.acme.c"),
         Bundle("/L/VST3/Comp (Mono).vst3").id("com.acme.c"), false},
        {"formats", Bundle("/L/VST3/Comp.vst3").id("com.acme.c"),
         Bundle("/L/Components/Comp.component").id("com.acme.c"), false},
        {"vendors", Bundle("/L/VST3/Comp.vst3").id("com.acme.c"),
         Bundle("/L/VST3/x/Comp.vst3").id("com.beta.c"), false},
        {"unknown vendor", Bundle("/L/VST3/Comp.vst3"), Bundle("/L/VST3/x/Comp.vst3"), false},
        {"WaveShell", Bundle("/L/VST3/WaveShell1-VST3 14.vst3").id("com.waves.shell"),
         Bundle("/L/VST3/x/WaveShell1-VST3 14.vst3").id("com.waves.shell"), false},
        {"canonically equivalent stems", Bundle("/L/VST3/Caf\xC3\xA9.vst3").id("com.acme.c"),
         Bundle("/L/VST3/x/Cafe\xCC\x81.vst3").id("com.acme.c"), true},
    };
    for (const auto& c : cases) {
        // Calling this finder directly keeps other kinds out of the count, so the size is 1 for a
        // pair of copies and 0 otherwise.
        const auto issues =
            IssueFinder::installedTwice({c.first, c.second}, Catalog::build({c.first, c.second}));
        EXPECT_EQ(issues.size(), c.grouped ? 1U : 0U) << c.name;
    }
}

TEST(IssueFinder, InstalledTwiceIssuesSortByTheirFirstPath) {
    // The Zeta pair is expected first because its first path starts in folder a and that of the
    // Alpha pair in c, so neither names nor input order decide. Within the Zeta pair, a also moves
    // ahead of b, which was given first.
    const auto issues = IssueFinder::installedTwice(
        {Bundle("/L/VST3/b/Zeta.vst3").id("com.acme.z"), Bundle("/L/VST3/a/Zeta.vst3").id("com.acme.z"),
         Bundle("/L/VST3/c/Alpha.vst3").id("com.acme.a"), Bundle("/L/VST3/d/Alpha.vst3").id("com.acme.a")},
        Catalog::build({Bundle("/L/VST3/b/Zeta.vst3").id("com.acme.z"),
                        Bundle("/L/VST3/a/Zeta.vst3").id("com.acme.z"),
                        Bundle("/L/VST3/c/Alpha.vst3").id("com.acme.a"),
                        Bundle("/L/VST3/d/Alpha.vst3").id("com.acme.a")}));
    EXPECT_THAT(ids(issues), ElementsAre("installedTwice|/L/VST3/a/Zeta.vst3|/L/VST3/b/Zeta.vst3",
                                         "installedTwice|/L/VST3/c/Alpha.vst3|/L/VST3/d/Alpha.vst3"));
}

TEST(IssueFinder, SamePluginIDGroupsFilesThatClaimOneID) {
    // The component entry is three separate codes. They must be compared one by one: joined with a
    // bar, the codes a|b, c and a, b|c in a case below would look the same.
    const AUComponentID synth{"aumu", "Syn1", "Acme"};
    // The class IDs are three distinct strings of 32 characters; only whether they are equal
    // matters here.
    const std::string classA(32, 'A');
    const std::string classB(32, 'B');
    const std::string classC(32, 'C');
    // Each case goes through the complete find, so the expected list also names installedTwice
    // issues. Files sharing an ID are reported once per set of files: three common class IDs still
    // give one issue. If installedTwice already names exactly the same files, samePluginID is
    // dropped. If a third file shares the ID, the larger group is reported in full, including the
    // two copies. Component entries count only in Audio Units, whereas class IDs count in any
    // format.
    const struct {
        const char* name;
        std::vector<BundleRecord> plugins;
        std::vector<std::string> ids;
    } cases[] = {
        {"Audio Unit component across vendors and names",
         {Bundle("/L/Components/Synth.component").id("com.acme.s").components({synth}),
          Bundle("/L/Components/Other.component").id("com.beta.o").components({synth})},
         {"samePluginID|/L/Components/Other.component|/L/Components/Synth.component"}},
        {"already installed twice",
         {Bundle("/L/Components/Synth.component").id("com.acme.s").components({synth}),
          Bundle("/L/Components/x/Synth.component").id("com.acme.s").components({synth})},
         {"installedTwice|/L/Components/Synth.component|/L/Components/x/Synth.component"}},
        {"three shared class IDs give one issue",
         {Bundle("/L/VST3/A.vst3").id("com.acme.a").classIDs({classA, classB, classC}),
          Bundle("/L/VST3/B.vst3").id("com.beta.b").classIDs({classA, classB, classC})},
         {"samePluginID|/L/VST3/A.vst3|/L/VST3/B.vst3"}},
        {"an entry listed twice in one bundle",
         {Bundle("/L/Components/Synth.component").id("com.acme.s").components({synth, synth})},
         {}},
        {"component codes holding a bar are told apart",
         {Bundle("/L/Components/A.component").id("com.acme.a").components({{"a|b", "c", "Acme"}}),
          Bundle("/L/Components/B.component").id("com.beta.b").components({{"a", "b|c", "Acme"}})},
         {}},
        {"component entries of another format are ignored",
         {Bundle("/L/Components/Synth.component").id("com.acme.s").components({synth}),
          Bundle("/L/VST3/Synth.vst3").id("com.acme.s").components({synth})},
         {}},
        {"class IDs count in any format",
         {Bundle("/L/VST/A.vst").id("com.acme.a").classIDs({classA}),
          Bundle("/L/VST3/B.vst3").id("com.beta.b").classIDs({classA})},
         {"samePluginID|/L/VST/A.vst|/L/VST3/B.vst3"}},
        {"unknown vendors and WaveShells are reported here",
         {Bundle("/L/VST3/Comp.vst3").classIDs({classA}), Bundle("/L/VST3/x/Comp.vst3").classIDs({classA}),
          Bundle("/L/VST3/WaveShell.vst3").id("com.waves.s").classIDs({classB}),
          Bundle("/L/VST3/x/WaveShell.vst3").id("com.waves.s").classIDs({classB})},
         {"samePluginID|/L/VST3/Comp.vst3|/L/VST3/x/Comp.vst3",
          "samePluginID|/L/VST3/WaveShell.vst3|/L/VST3/x/WaveShell.vst3"}},
        {"a partial overlap keeps all its files",
         {Bundle("/L/VST3/Comp.vst3").id("com.acme.c").classIDs({classA}),
          Bundle("/L/VST3/x/Comp.vst3").id("com.acme.c").classIDs({classA}),
          Bundle("/L/VST3/Other.vst3").id("com.beta.o").classIDs({classA})},
         {"installedTwice|/L/VST3/Comp.vst3|/L/VST3/x/Comp.vst3",
          "samePluginID|/L/VST3/Comp.vst3|/L/VST3/Other.vst3|/L/VST3/x/Comp.vst3"}},
        {"a list that begins another sorts first",
         {Bundle("/L/VST3/P3.vst3").id("com.c.c").classIDs({classA}),
          Bundle("/L/VST3/P1.vst3").id("com.a.a").classIDs({classA, classB}),
          Bundle("/L/VST3/P2.vst3").id("com.b.b").classIDs({classA, classB})},
         {"samePluginID|/L/VST3/P1.vst3|/L/VST3/P2.vst3",
          "samePluginID|/L/VST3/P1.vst3|/L/VST3/P2.vst3|/L/VST3/P3.vst3"}},
        {"issues sort by their lists of paths",
         {Bundle("/L/VST3/A.vst3").id("com.a.a").classIDs({classB}).version("1"),
          Bundle("/L/VST3/B.vst3").id("com.b.b").classIDs({classB, classA}),
          Bundle("/L/VST3/C.vst3").id("com.c.c").classIDs({classA}),
          Bundle("/L/VST3/D.vst3").classIDs({classC}),
          Bundle("/L/VST3/A2.vst3").id("com.a2.a").classIDs({classC}).version("2")},
         {"samePluginID|/L/VST3/A.vst3|/L/VST3/B.vst3", "samePluginID|/L/VST3/A2.vst3|/L/VST3/D.vst3",
          "samePluginID|/L/VST3/B.vst3|/L/VST3/C.vst3"}},
    };
    // Both sides are compared as whole lists, so an empty expectation means no issue of any kind.
    // Issues of one kind sort by their paths, one after the other: P1, P2 comes before P1, P2, P3
    // because the shorter list is the beginning of the longer.
    for (const auto& c : cases) {
        EXPECT_EQ(ids(issuesOf(pluginsScan(c.plugins))), c.ids) << c.name;
    }
}

TEST(IssueFinder, SingleFileKindsComeInScanOrderAfterTheGroups) {
    ScanResult scan;
    // Intel-only means a usable plugin with a non-empty set of architectures that lacks arm64, so
    // Zed, Old and even Odd with its unnamed architecture count. Universal has arm64 and Empty
    // lists nothing, so neither does. Broken has x86_64 but no executable and is reported as
    // notAPlugin alone. An empty stem also makes a bundle unusable. The two A files share a class
    // ID, yet installedTwice already covers them.
    scan.plugins = {
        Bundle("/L/VST3/Zed.vst3").id("com.acme.z").archs({Arch::x86_64, Arch::i386}),
        Bundle("/L/VST3/Broken.vst3").id("com.acme.b").noExecutable().archs({Arch::x86_64}),
        Bundle("/L/VST3/Universal.vst3").id("com.acme.u").archs({Arch::arm64, Arch::x86_64}),
        Bundle("/L/VST3/Empty.vst3").id("com.acme.e").archs({}),
        Bundle("/L/VST3/Old.vst3").id("com.acme.o").archs({Arch::i386}),
        Bundle("/L/VST3/Odd.vst3").id("com.acme.d").archs({Arch::other}),
        Bundle("/L/VST3/Plain.vst3").noInfoPlist(),
        Bundle("/L/VST3/.vst3").id("com.acme.n").stem(""),
        Bundle("/L/VST3/A.vst3").id("com.acme.a").classIDs({std::string(32, 'A')}),
        Bundle("/L/VST3/x/A.vst3").id("com.acme.a").classIDs({std::string(32, 'A')}),
    };
    // This file has no Info.plist, but being disabled by its name is all that is reported; it does
    // not appear again as notAPlugin.
    scan.legacyDisabled = {Bundle("/L/VST3/Off.vst3.disabled").noInfoPlist()};
    // An unused file is neither Intel-only nor a second copy: this one has the stem and identifier
    // of the active Zed and adds no issue.
    scan.unused = {Bundle("/L/VST3 (Unused)/Zed.vst3")
                       .id("com.acme.z")
                       .state(BundleState::unused)
                       .archs({Arch::x86_64})};
    // Broken Presets has an owner, since a bundle need not be usable to own data. Only Lost
    // Presets is left over.
    scan.dataItems = {dataItem("/L/VST3/Broken Presets", true), dataItem("/L/VST3/Lost Presets", true)};
    // The kinds follow one another in a fixed order. Within intelOnly the files keep the order of
    // the scan, Zed before Old before Odd, which sorting by path would change.
    EXPECT_THAT(ids(issuesOf(scan)),
                ElementsAre("installedTwice|/L/VST3/A.vst3|/L/VST3/x/A.vst3", "intelOnly|/L/VST3/Zed.vst3",
                            "intelOnly|/L/VST3/Old.vst3", "intelOnly|/L/VST3/Odd.vst3",
                            "legacyDisabled|/L/VST3/Off.vst3.disabled", "notAPlugin|/L/VST3/Broken.vst3",
                            "notAPlugin|/L/VST3/Plain.vst3", "notAPlugin|/L/VST3/.vst3",
                            "orphanData|/L/VST3/Lost Presets"));
}

TEST(IssueFinder, OrphanDataIsAnUnownedFolderOrAcusticaFileOfThePluginFolders) {
    ScanResult scan;
    // Half cannot load without an executable, but it still protects Half Presets from being called
    // an orphan.
    scan.plugins = {Bundle("/L/VST3/Serum.vst3").id("com.x.serum"),
                    Bundle("/L/VST3/Half.vst3").noExecutable()};
    // A disabled bundle owns data too: its stem is Nexus, without .vst3 or .disabled, and matches
    // Nexus Library.
    scan.legacyDisabled = {Bundle("/L/VST3/Nexus.vst3.disabled")};
    // Lead lies in the Unused folder, so it does not own the Lead Presets that stayed behind in
    // the plugin folder. Those are expected as an orphan.
    scan.unused = {Bundle("/L/VST3 (Unused)/Lead.vst3").state(BundleState::unused)};
    // An unowned folder is an orphan, but a loose file is one only with certain extensions.
    // Readme.txt is passed over, while Preset.XML is reported in spite of its capital letters.
    scan.dataItems = {
        dataItem("/L/VST3/Serum Presets", true), dataItem("/L/VST3/Random Folder", true),
        dataItem("/L/VST3/Readme.txt", false),   dataItem("/L/VST3/Preset.XML", false),
        dataItem("/L/VST3/Nexus Library", true), dataItem("/L/VST3/Half Presets", true),
        dataItem("/L/VST3/Lead Presets", true),
    };
    // Nothing owns this folder either, but data in the Unused folder is not searched for orphans.
    scan.unusedDataItems = {
        dataItem("/L/VST3 (Unused)/Gone Presets", true, PluginFormat::vst3, BundleState::unused)};
    EXPECT_THAT(ids(IssueFinder::orphanData(scan)),
                ElementsAre("orphanData|/L/VST3/Random Folder", "orphanData|/L/VST3/Preset.XML",
                            "orphanData|/L/VST3/Lead Presets"));
}

TEST(IssueFinder, NewestFirstIsAStableTotalOrder) {
    // Version 2 leads. 1.0, 1 and 1.0.0 are equal, so their paths decide and /Library/z.vst3 comes
    // before the two files under /Users. The files without a version come last, again by path. As
    // each tie is settled by the path, the result does not depend on the input order.
    const auto urls = IssueFinder::newestFirst({
        Bundle("/Users/ana/b.vst3").version("1.0"),
        Bundle("/Users/ana/a.vst3").version("1"),
        Bundle("/Library/c.vst3"),
        Bundle("/Library/z.vst3").version("1.0.0"),
        Bundle("/Users/ana/d.vst3").version("2"),
        Bundle("/Library/B.vst3"),
    });
    EXPECT_THAT(testing::pathsOf(urls),
                ElementsAre("/Users/ana/d.vst3", "/Library/z.vst3", "/Users/ana/a.vst3", "/Users/ana/b.vst3",
                            "/Library/B.vst3", "/Library/c.vst3"));
}

} // namespace
} // namespace td
