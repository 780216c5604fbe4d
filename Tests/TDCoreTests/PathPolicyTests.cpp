#include "Support/TemporaryFolder.hpp"
#include "TDCore/Moving/PathPolicy.hpp"
#include "TDPlatform/FileSystem.hpp"
#include "TDPlatform/RealPath.hpp"
#include "TDPlatform/Rename.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <variant>
#include <vector>

namespace td {
namespace {

// A home and a system tree inside a temporary folder, with the application's policy (all nine
// roots, links in zones followed) and the helper's (system roots only, linked zones refused).
class PathPolicyTest : public ::testing::Test {
protected:
    PathPolicyTest() {
        temporary.makeFolder("system/Library/Audio/Plug-Ins/VST3/Brand");
        temporary.makeFolder("system/Library/Audio/Plug-Ins/VST3 (Unused)");
        temporary.makeFolder("home/Library/Audio/Plug-Ins/VST3");
        temporary.makeFolder("home/.Trash/Folder");
        temporary.makeFolder("elsewhere");
        temporary.makeFolder("external/CLAP");
        temporary.makeFolder("external/Application Support/Avid/Audio/Plug-Ins");
        temporary.makeLink("system/Library/Audio/Plug-Ins/VST3/Escape", (temporary / "elsewhere").path());
        temporary.makeLink("system/Library/Audio/Plug-Ins/VST3 (Unused)/Escape",
                           (temporary / "elsewhere").path());
        temporary.makeLink("system/Library/Audio/Plug-Ins/VST3/Inner", "Brand");
        temporary.makeLink("system/Library/Audio/Plug-Ins/CLAP", (temporary / "external/CLAP").path());
        temporary.makeLink("system/Library/Application Support",
                           (temporary / "external/Application Support").path());
    }

    /// The base folder by its real path, so that a linked temporary folder does not count as a
    /// linked zone.
    FileURL base() const { return FileURL(realPath(temporary.url().path()).value()); }
    FileURL at(const std::string& relative) const { return base().appending(relative); }

    PathPolicy applicationPolicy() const {
        return PathPolicy{PluginRoot::standard(at("home"), at("system")), at("home/.Trash"), false};
    }

    PathPolicy helperPolicy() const {
        std::vector<PluginRoot> systemRoots;
        for (const auto& root : PluginRoot::standard(at("home"), at("system"))) {
            if (root.scope == RootScope::system) {
                systemRoots.push_back(root);
            }
        }
        return PathPolicy{systemRoots, at("home/.Trash"), true};
    }

    testing::TemporaryFolder temporary;
};

constexpr const char* sys = "system/Library/Audio/Plug-Ins/";

TEST_F(PathPolicyTest, AllowsOnlyTheFixedDirectionsBetweenZones) {
    const std::string S = sys;
    const std::string H = "home/Library/Audio/Plug-Ins/";
    const std::string aax = "system/Library/Application Support/Avid/Audio/Plug-Ins";
    const struct {
        std::string source;
        std::string destination;
        bool application;
        bool helper;
    } cases[] = {
        // Root and its own Unused folder, both ways; existing or missing subfolders.
        {S + "VST3/Foo.vst3", S + "VST3 (Unused)/Foo.vst3", true, true},
        {S + "VST3 (Unused)/Foo.vst3", S + "VST3/Foo.vst3", true, true},
        {S + "VST3/Brand/Foo.vst3", S + "VST3 (Unused)/Brand/Deeper/Foo.vst3", true, true},
        {S + "VST/Foo.vst", S + "VST (Unused)/Foo.vst", true, true},
        {S + "VST3/Foo.vst3", S + "VST (Unused)/Foo.vst3", false, false},
        {S + "VST (Unused)/Foo.vst3", S + "VST3/Foo.vst3", false, false},
        {H + "VST3/Foo.vst3", H + "VST3 (Unused)/Foo.vst3", true, false},
        {S + "VST3/Foo.vst3", H + "VST3/Foo.vst3", false, false},
        // Renames inside one folder: only the ".disabled" toggle, in the same folder.
        {S + "VST3/X.vst3", S + "VST3/X.vst3.disabled", true, true},
        {S + "VST3/X.vst3.DISABLED", S + "VST3/X.vst3", true, true},
        {S + "VST3 (Unused)/X.vst3", S + "VST3 (Unused)/X.vst3.Disabled", true, true},
        {S + "VST3/X.vst3", S + "VST3/Y.vst3", false, false},
        {S + "VST3/X.vst3", S + "VST3/x.vst3.disabled", false, false},
        {S + "VST3/X.vst3", S + "VST3/X.vst3.disabledx", false, false},
        {S + "VST3/Brand/X.vst3", S + "VST3/X.vst3.disabled", false, false},
        {S + "VST3 (Unused)/X.vst3", S + "VST3 (Unused)/Y.vst3", false, false},
        // The Trash: its direct children only.
        {S + "VST3/Foo.vst3", "home/.Trash/Foo.vst3", true, true},
        {S + "VST3 (Unused)/Foo.vst3", "home/.Trash/Foo.vst3", true, true},
        {S + "VST3/Foo.vst3", "home/.Trash/Folder/Foo.vst3", false, false},
        {"home/.Trash/Foo.vst3", S + "VST3/Foo.vst3", true, true},
        {"home/.Trash/Foo.vst3", S + "CLAP (Unused)/Foo.vst3", true, true},
        {"home/.Trash/Foo.vst3", H + "VST3 (Unused)/Brand/Foo.vst3", true, false},
        {"home/.Trash/Folder/Foo.vst3", S + "VST3/Foo.vst3", false, false},
        {"home/.Trash/Foo.vst3", "home/.Trash/Foo.vst3.disabled", true, true},
        {"home/.Trash/Foo.vst3", "home/.Trash/Bar.vst3", false, false},
        {"home/.Trash", S + "VST3/Trash", false, false},
        // Zone folders themselves and paths outside every zone.
        {S + "VST3", S + "VST3 (Unused)/VST3", false, false},
        {S + "VST3 (Unused)", "home/.Trash/VST3 (Unused)", false, false},
        {"elsewhere/Foo.vst3", S + "VST3/Foo.vst3", false, false},
        {S + "VST3/Foo.vst3", "elsewhere/Foo.vst3", false, false},
        {S + "VST3x/Foo.vst3", S + "VST3x (Unused)/Foo.vst3", false, false},
        // "." and ".." are refused even where they would land inside a zone.
        {S + "VST3/../VST3/Foo.vst3", S + "VST3 (Unused)/Foo.vst3", false, false},
        {S + "VST3/./Foo.vst3", S + "VST3 (Unused)/Foo.vst3", false, false},
        {S + "VST3/Foo.vst3", S + "VST3 (Unused)/../VST3 (Unused)/Foo.vst3", false, false},
        // Links inside a zone: followed when they stay inside, refused when they lead out.
        {S + "VST3/Inner/Foo.vst3", S + "VST3 (Unused)/Foo.vst3", true, true},
        {S + "VST3/Escape/Foo.vst3", S + "VST3 (Unused)/Foo.vst3", false, false},
        {S + "VST3/Foo.vst3", S + "VST3 (Unused)/Escape/Foo.vst3", false, false},
        // Zones that are links, or lie below one: the application follows them, the helper refuses.
        {S + "CLAP/Foo.clap", S + "CLAP (Unused)/Foo.clap", true, false},
        {S + "CLAP (Unused)/Foo.clap", S + "CLAP/Foo.clap", true, false},
        {aax + "/Foo.aaxplugin", aax + " (Unused)/Foo.aaxplugin", true, false},
    };
    const auto application = applicationPolicy();
    const auto helper = helperPolicy();
    for (const auto& c : cases) {
        const FileURL source = at(c.source);
        const FileURL destination = at(c.destination);
        const auto verdict = [&](const PathPolicy& policy) {
            const auto failure = policy.validate(source, destination);
            if (failure) {
                EXPECT_EQ(*failure, MoveFailure::outsideAllowedFolders()) << c.source;
            }
            return !failure;
        };
        EXPECT_EQ(verdict(application), c.application)
            << c.source << " -> " << c.destination << " (application)";
        EXPECT_EQ(verdict(helper), c.helper) << c.source << " -> " << c.destination << " (helper)";
    }
}

// On this file system "Caf\u00e9" and "Cafe\u0301" are two folders side by side, so a path
// decides its zone by its bytes; canonical equivalence belongs to the catalog's names only.
TEST_F(PathPolicyTest, ComponentsCompareByteForByte) {
    const std::string composed = "Caf\u00e9";
    const std::string decomposed = "Cafe\u0301";
    temporary.makeFolder("roots/" + composed);
    temporary.makeFolder("roots/" + composed + " (Unused)");
    temporary.makeFolder("roots/" + decomposed);
    const PathPolicy policy{{PluginRoot{PluginFormat::vst3, at("roots/" + composed), RootScope::system}},
                            at("home/.Trash"),
                            true};
    const struct {
        std::string source;
        std::string destination;
        bool allowed;
    } cases[] = {
        {"roots/" + composed + "/X.vst3", "roots/" + composed + " (Unused)/X.vst3", true},
        {"roots/" + decomposed + "/X.vst3", "roots/" + composed + " (Unused)/X.vst3", false},
        {"roots/" + decomposed + "/X.vst3", "home/.Trash/X.vst3", false},
        {"home/.Trash/X.vst3", "roots/" + decomposed + "/X.vst3", false},
        {"roots/" + composed + "/X.vst3", "roots/" + decomposed + " (Unused)/X.vst3", false},
        {"roots/" + composed + "/" + composed + ".vst3",
         "roots/" + composed + "/" + composed + ".vst3.disabled", true},
        {"roots/" + composed + "/" + composed + ".vst3",
         "roots/" + composed + "/" + decomposed + ".vst3.disabled", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(!policy.validate(at(c.source), at(c.destination)), c.allowed)
            << c.source << " -> " << c.destination;
    }
    const auto application = applicationPolicy();
    const std::string vst3 = std::string(sys) + "VST3/";
    EXPECT_TRUE(
        application.validate(at(vst3 + composed + "/X.vst3"), at(vst3 + decomposed + "/X.vst3.disabled")))
        << "a toggle between two sibling folders";
}

TEST_F(PathPolicyTest, DoubledSlashesCountForNothing) {
    const std::string S = sys;
    const struct {
        std::string source;
        std::string destination;
        bool allowed;
    } cases[] = {
        {S + "VST3//Brand/Foo.vst3", S + "VST3 (Unused)//Foo.vst3", true},
        {S + "VST3//X.vst3", S + "VST3/X.vst3.disabled", true},
        {"home//.Trash/Foo.vst3", S + "VST3/Foo.vst3", true},
        {S + "VST3/Foo.vst3", "home/.Trash//Folder/Foo.vst3", false},
        {S + "VST3//Foo.vst3", S + "VST3/Foo.vst3", false},
    };
    const auto application = applicationPolicy();
    // Made from the text, since appending drops empty components.
    const auto raw = [&](const std::string& relative) { return FileURL(base().path() + "/" + relative); };
    for (const auto& c : cases) {
        EXPECT_EQ(!application.validate(raw(c.source), raw(c.destination)), c.allowed)
            << c.source << " -> " << c.destination;
    }
}

TEST_F(PathPolicyTest, ZoneFoldersResolvedOnceServeLaterMovesAndCopiesResolveTheirOwn) {
    const auto application = applicationPolicy();
    const FileURL source = at(sys + std::string("VST3/Foo.vst3"));
    // The home's Unused folder does not exist when the policy first resolves its zone folders;
    // made afterwards, it is the folder that was resolved.
    const FileURL unused = at("home/Library/Audio/Plug-Ins/VST3 (Unused)");
    EXPECT_FALSE(
        application.validate(at("home/Library/Audio/Plug-Ins/VST3/A.vst3"), unused.appending("A.vst3")));
    temporary.makeFolder("home/Library/Audio/Plug-Ins/VST3 (Unused)/Brand");
    EXPECT_FALSE(application.validate(at("home/Library/Audio/Plug-Ins/VST3/A.vst3"),
                                      unused.appending("Brand/A.vst3")));
    // A copy changed after the original validated judges by its own fields.
    ASSERT_FALSE(application.validate(at(sys + std::string("CLAP/Foo.clap")),
                                      at(sys + std::string("CLAP (Unused)/Foo.clap"))));
    PathPolicy strict = application;
    strict.refusesSymlinkedZones = true;
    EXPECT_TRUE(strict.validate(at(sys + std::string("CLAP/Foo.clap")),
                                at(sys + std::string("CLAP (Unused)/Foo.clap"))));
    EXPECT_FALSE(strict.validate(source, at(sys + std::string("VST3 (Unused)/Foo.vst3"))));
}

// A move made relative to the checked folders reaches them even when a link is swapped in for
// one of them between the check and the move.
TEST_F(PathPolicyTest, CheckedFoldersStayTheFoldersThatWereChecked) {
    const std::string brand = std::string(sys) + "VST3/Brand";
    temporary.writeFile(brand + "/Foo.vst3", "checked");
    temporary.writeFile("elsewhere/Foo.vst3", "elsewhere");
    const auto application = applicationPolicy();
    auto verdict =
        application.check(at(brand + "/Foo.vst3"), at(sys + std::string("VST3 (Unused)/Foo.vst3")));
    ASSERT_TRUE(std::holds_alternative<PathPolicy::CheckedFolders>(verdict));
    const auto& folders = std::get<PathPolicy::CheckedFolders>(verdict);
    ASSERT_TRUE(folders.source && folders.destination);
    std::filesystem::rename(at(brand).path(), at(brand + " Old").path());
    temporary.makeLink(brand, (temporary / "elsewhere").path());
    EXPECT_FALSE(renameExclusive(folders.source, "Foo.vst3", folders.destination, "Foo.vst3"));
    EXPECT_EQ(fileSystem::readFile(at(sys + std::string("VST3 (Unused)/Foo.vst3")).path(), 100), "checked");
    EXPECT_EQ(fileSystem::readFile(at("elsewhere/Foo.vst3").path(), 100), "elsewhere");

    // A destination folder still to be made has no handle.
    auto later =
        application.check(at(brand + " Old/Bar.vst3"), at(sys + std::string("VST3 (Unused)/New/Bar.vst3")));
    ASSERT_TRUE(std::holds_alternative<PathPolicy::CheckedFolders>(later));
    EXPECT_TRUE(std::get<PathPolicy::CheckedFolders>(later).source);
    EXPECT_FALSE(std::get<PathPolicy::CheckedFolders>(later).destination);
    EXPECT_TRUE(std::holds_alternative<MoveFailure>(
        application.check(at(brand + "/Foo.vst3"), at(sys + std::string("VST3 (Unused)/Foo.vst3")))))
        << "the link now leads out of the zone";
}

TEST_F(PathPolicyTest, FirstMatchingRootWins) {
    // A root nested inside another root's folder: a path in both belongs to the first listed.
    const PluginRoot outer{PluginFormat::vst, at("plugins/VST"), RootScope::user};
    const PluginRoot inner{PluginFormat::vst3, at("plugins/VST/Nested"), RootScope::user};
    const FileURL source = at("plugins/VST/Nested/Foo.vst3");
    const PathPolicy outerFirst{{outer, inner}, at("home/.Trash"), false};
    const PathPolicy innerFirst{{inner, outer}, at("home/.Trash"), false};
    EXPECT_FALSE(outerFirst.validate(source, at("plugins/VST (Unused)/Nested/Foo.vst3")));
    EXPECT_TRUE(outerFirst.validate(source, at("plugins/VST/Nested (Unused)/Foo.vst3")));
    EXPECT_FALSE(innerFirst.validate(source, at("plugins/VST/Nested (Unused)/Foo.vst3")));
}

} // namespace
} // namespace td
