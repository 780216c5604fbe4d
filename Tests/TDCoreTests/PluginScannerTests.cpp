/*
 * Builds plug-in folders on disk, scans them and checks which list of the result each entry lands
 * in: plug-ins, disabled ones, unused ones, data items or unreadable folders. A test first fills
 * the temporary folder, then scans one or more roots below it, then compares paths in their exact
 * order. The overloads of paths() reduce the different lists to plain text for this. The
 * permission test goes a step further and scans in a separate unprivileged process, which hands
 * its result back as text.
 */
#include "BundleFixtures.hpp"
#include "TDCore/Scanning/PluginScanner.hpp"
#include "Unprivileged.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

namespace td {
namespace {

using namespace td::testing;
namespace fs = std::filesystem;

// Serves the record types that carry a url member. A list of bare FileURLs goes to the overload
// below, because a non-template function wins over a template that fits equally well.
template <class T>
std::vector<std::string> paths(const std::vector<T>& entries) {
    std::vector<std::string> out;
    for (const auto& entry : entries) {
        out.push_back(entry.url.path());
    }
    return out;
}

std::vector<std::string> paths(const std::vector<FileURL>& urls) {
    std::vector<std::string> out;
    for (const auto& url : urls) {
        out.push_back(url.path());
    }
    return out;
}

class PluginScannerTest : public ::testing::Test {
protected:
    std::string at(std::string_view relative) const { return (folder / relative).path(); }
    PluginRoot root(PluginFormat format, std::string_view relative, RootScope scope = RootScope::user) const {
        return PluginRoot{format, folder / relative, scope};
    }
    // Takes the roots by value and moves them on, so each call scans with a fresh scanner and sees
    // the disk as it is at that moment.
    ScanResult scan(std::vector<PluginRoot> roots) const { return PluginScanner(std::move(roots)).scan(); }

    TemporaryFolder folder;
};

// One folder with an example of each kind of entry. Brand holds a plug-in, so it is entered and
// its readme is listed alone; Presets holds none at any depth, so it is listed once as a whole. A
// bundle of another format counts as data here.
TEST_F(PluginScannerTest, SortsTheEntriesOfAPluginFolder) {
    writePlugin(folder, "VST3/Brand/A.vst3");
    folder.writeFile("VST3/Brand/readme.txt");
    folder.writeFile("VST3/Presets/One.vstpreset");
    folder.writeFile("VST3/Presets/Deeper/Two.vstpreset");
    writePlugin(folder, "VST3/B.vst3");
    writePlugin(folder, "VST3/a.vst3");
    // Hidden entries are left out, including the plug-in inside .Hidden. The "._" file is the
    // exception: it has the extension of the format, so it is listed with the plug-ins.
    folder.writeFile("VST3/.DS_Store");
    folder.writeFile("VST3/._Foo.vst3", "\x00\x05\x16\x07");
    writePlugin(folder, "VST3/.Hidden/C.vst3");
    writePlugin(folder, "VST3/Foo.vst3.disabled");
    writePlugin(folder, "VST3/Mixed.component");
    writePlugin(folder, "Elsewhere/Linked.vst3");
    // A link is not followed: the plug-in in Elsewhere must not turn up through it, and the link
    // itself becomes a data item that counts as a directory. The second link has no target and
    // must still be listed, as a file.
    folder.makeLink("VST3/Linked Folder", at("Elsewhere"));
    folder.makeLink("VST3/Old Manual.pdf", "missing.pdf");

    const ScanResult result = scan({root(PluginFormat::vst3, "VST3", RootScope::system)});

    // Sorted by code point, not alphabetically: "." comes before "B", and capitals come before
    // small letters, so "a.vst3" is last. "B.vst3" precedes "Brand" because "." is lower than "r".
    EXPECT_EQ(paths(result.plugins), (std::vector<std::string>{at("VST3/._Foo.vst3"), at("VST3/B.vst3"),
                                                               at("VST3/Brand/A.vst3"), at("VST3/a.vst3")}));
    EXPECT_EQ(paths(result.legacyDisabled), std::vector<std::string>{at("VST3/Foo.vst3.disabled")});
    EXPECT_EQ(paths(result.dataItems),
              (std::vector<std::string>{at("VST3/Brand/readme.txt"), at("VST3/Linked Folder"),
                                        at("VST3/Mixed.component"), at("VST3/Old Manual.pdf"),
                                        at("VST3/Presets")}));
    EXPECT_TRUE(result.unused.empty());
    EXPECT_TRUE(result.unusedDataItems.empty());
    EXPECT_TRUE(result.unreadableFolders.empty());

    // Runs parallel to the data items in their sorted order: the readme, the linked folder, the
    // component bundle, the broken link, Presets.
    const std::vector<bool> folders{false, true, true, false, true};
    // Bounded by both sizes, so that a wrong number of items fails in the comparison above and
    // does not read past the end here.
    for (std::size_t i = 0; i < result.dataItems.size() && i < folders.size(); ++i) {
        const DataItem& item = result.dataItems[i];
        EXPECT_EQ(item.isDirectory, folders[i]) << item.url.path();
        EXPECT_EQ(item.format, PluginFormat::vst3) << item.url.path();
        EXPECT_EQ(item.scope, RootScope::system) << item.url.path();
        EXPECT_EQ(item.state, BundleState::active) << item.url.path();
    }
    const BundleRecord& appleDouble = result.plugins.front();
    EXPECT_EQ(appleDouble.fileStem, "._Foo");
    // Being listed does not make an entry a working plug-in. This one is a plain file with a
    // matching name, so the record exists but isPlugin() is false, while the real bundle after it
    // passes.
    EXPECT_FALSE(appleDouble.isPlugin());
    EXPECT_TRUE(result.plugins[1].isPlugin());
    EXPECT_EQ(result.plugins[1].scope, RootScope::system);
    EXPECT_EQ(result.legacyDisabled.front().fileStem, "Foo");
    EXPECT_EQ(result.legacyDisabled.front().state, BundleState::legacyDisabled);
}

// An au root is read at its top level only. The component inside Vendor is therefore not found,
// and Vendor is reported as a data folder although it holds a plug-in. The other formats would
// enter it.
TEST_F(PluginScannerTest, TheAudioUnitFolderIsNeverEntered) {
    writePlugin(folder, "Components/Vendor/Inside.component");
    writePlugin(folder, "Components/Synth.Component");
    writePlugin(folder, "Components/Old.component.Disabled");
    folder.writeFile("Components/Synth Presets.aupreset");

    const ScanResult result = scan({root(PluginFormat::au, "Components")});

    EXPECT_EQ(paths(result.plugins), std::vector<std::string>{at("Components/Synth.Component")});
    // Extensions match in whatever case they are written, and the stem loses the extension, for a
    // disabled file both endings.
    EXPECT_EQ(result.plugins.front().fileStem, "Synth");
    EXPECT_EQ(paths(result.legacyDisabled),
              std::vector<std::string>{at("Components/Old.component.Disabled")});
    EXPECT_EQ(result.legacyDisabled.front().fileStem, "Old");
    EXPECT_EQ(paths(result.dataItems),
              (std::vector<std::string>{at("Components/Synth Presets.aupreset"), at("Components/Vendor")}));
    EXPECT_FALSE(result.dataItems[0].isDirectory);
    EXPECT_TRUE(result.dataItems[1].isDirectory);
}

// The root's own folder need not exist for its unused sibling to be scanned: there is no CLAP
// folder, yet Lonely.clap is found. A missing folder, or a file in place of one, adds nothing and
// is not reported as unreadable.
TEST_F(PluginScannerTest, UnusedFoldersAreScannedOnBehalfOfTheirRoot) {
    writePlugin(folder, "VST3/Active.vst3");
    writePlugin(folder, "VST3 (Unused)/Brand/Gone.vst3");
    writePlugin(folder, "VST3 (Unused)/Off.vst3.disabled");
    folder.writeFile("VST3 (Unused)/Gone Presets.xml");
    writePlugin(folder, "CLAP (Unused)/Lonely.clap");
    writePlugin(folder, "VST/Second.vst");
    folder.writeFile("AAX", "a file where a folder should be");

    const ScanResult result =
        scan({root(PluginFormat::vst3, "VST3", RootScope::system), root(PluginFormat::clap, "CLAP"),
              root(PluginFormat::aax, "AAX"), root(PluginFormat::vst, "VST")});

    EXPECT_EQ(paths(result.plugins),
              (std::vector<std::string>{at("VST3/Active.vst3"), at("VST/Second.vst")}));
    EXPECT_TRUE(result.legacyDisabled.empty());
    EXPECT_TRUE(result.dataItems.empty());
    // Results follow the order in which the roots were given and are sorted only within a root;
    // sorted as a whole, CLAP would come before VST3. A disabled file in an unused folder is
    // listed here and not among the disabled ones.
    EXPECT_EQ(paths(result.unused), (std::vector<std::string>{at("VST3 (Unused)/Brand/Gone.vst3"),
                                                              at("VST3 (Unused)/Off.vst3.disabled"),
                                                              at("CLAP (Unused)/Lonely.clap")}));
    for (const auto& record : result.unused) {
        EXPECT_EQ(record.state, BundleState::unused) << record.url.path();
    }
    EXPECT_EQ(result.unused[0].scope, RootScope::system);
    EXPECT_EQ(result.unused[1].fileStem, "Off");
    EXPECT_EQ(result.unused[2].format, PluginFormat::clap);
    ASSERT_EQ(result.unusedDataItems.size(), 1U);
    EXPECT_EQ(result.unusedDataItems[0],
              (DataItem{folder / "VST3 (Unused)/Gone Presets.xml", PluginFormat::vst3, RootScope::system,
                        false, BundleState::unused}));
    EXPECT_TRUE(result.unreadableFolders.empty());
    // Two active and three unused bundles; the data item does not count.
    EXPECT_EQ(result.all().size(), 5U);
}

// Compared as raw bytes, the decomposed name would begin with a plain "e" and sort before "f".
// Composed first, it begins with U+00E9 and sorts after "f", behind the shorter name. The stems
// themselves keep the spelling they have on disk.
TEST_F(PluginScannerTest, NamesSortByCodePointsAfterComposition) {
    const std::string decomposed = "e\xCC\x81";
    const std::string composed = "\xC3\xA9";
    for (const std::string& name : {decomposed + "x", std::string("f"), std::string("Z"), composed}) {
        writePlugin(folder, "CLAP/" + name + ".clap");
    }
    const ScanResult result = scan({root(PluginFormat::clap, "CLAP")});
    std::vector<std::string> stems;
    for (const auto& record : result.plugins) {
        stems.push_back(record.fileStem);
    }
    EXPECT_EQ(stems, (std::vector<std::string>{"Z", "f", composed, decomposed + "x"}));
}

// Flattens a result to tagged lines, because the permission test gets it from another process and
// a string is easy to pass across. List order is kept, so the comparison also covers sorting.
std::string describe(const ScanResult& result) {
    std::ostringstream out;
    const auto list = [&](const char* tag, const std::vector<std::string>& items) {
        for (const auto& item : items) {
            out << tag << ' ' << item << '\n';
        }
    };
    list("plugin", paths(result.plugins));
    list("disabled", paths(result.legacyDisabled));
    list("data", paths(result.dataItems));
    list("unused", paths(result.unused));
    list("unused-data", paths(result.unusedDataItems));
    list("unreadable", paths(result.unreadableFolders));
    return out.str();
}

TEST_F(PluginScannerTest, FoldersThatCannotBeListedAreReportedOnce) {
    writePlugin(folder, "Locked VST3/Inside.vst3");
    writePlugin(folder, "Locked VST3 (Unused)/Inside.vst3");
    writePlugin(folder, "VST/Brand/Synth.vst");
    writePlugin(folder, "VST/Brand/Secret/Hidden.vst");
    folder.writeFile("VST/Presets/Factory.fxp");
    writePlugin(folder, "VST/Presets/Locked/Hidden.vst");
    folder.writeFile("VST/Presets/Locked Too/notes.txt");
    // Locked only after everything has been written, since nothing could be created in these
    // folders afterwards by an ordinary user.
    for (const char* locked :
         {"Locked VST3", "Locked VST3 (Unused)", "VST/Brand/Secret", "VST/Presets/Locked"}) {
        fs::permissions(at(locked), fs::perms::none);
    }
    // The child runs as another user and has to pass through the temporary folder to reach the
    // roots. Without read and execute rights for others it would be stopped there, and the locked
    // folders below would not be what is tested.
    fs::permissions(folder.url().path(), fs::perms::owner_all | fs::perms::group_read |
                                             fs::perms::group_exec | fs::perms::others_read |
                                             fs::perms::others_exec);
    const PluginScanner scanner({root(PluginFormat::vst3, "Locked VST3"), root(PluginFormat::vst, "VST")});

    // The superuser may list a folder whatever its permission bits say, so a scan in this process
    // could find nothing locked when the tests run as root.
    const auto seen = runAsNobody([&] { return describe(scanner.scan()); });

    ASSERT_TRUE(seen.has_value()) << "the unprivileged child failed";
    // Presets holds no plug-ins and a folder that cannot be listed: neither it nor its files are data.
    EXPECT_EQ(*seen, "plugin " + at("VST/Brand/Synth.vst") + "\n" +          //
                         "unreadable " + at("Locked VST3") + "\n" +          //
                         "unreadable " + at("Locked VST3 (Unused)") + "\n" + //
                         "unreadable " + at("VST/Brand/Secret") + "\n" +     //
                         "unreadable " + at("VST/Presets/Locked") + "\n");
}

} // namespace
} // namespace td
