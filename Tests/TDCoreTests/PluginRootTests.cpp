/*
 * Checks the path rules that say where plug-ins live and where they go when set aside. Each root
 * pairs its own folder with a sibling whose name ends in " (Unused)", and a file moves between the
 * two by keeping its components below the root. The expectations treat paths as text: they name
 * folders that need not exist, so the answers come from components alone. The last test covers the
 * older way of switching a plug-in off, a ".disabled" ending on the file name.
 */
#include "TDCore/Records/LegacyDisabled.hpp"
#include "TDCore/Scanning/PluginRoot.hpp"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace td {
namespace {

const FileURL home("/Users/me");
const FileURL systemBase("/");
const PluginRoot vst3Root{PluginFormat::vst3, FileURL("/Library/Audio/Plug-Ins/VST3"), RootScope::system};

// The order is part of the contract: system folders come first, then the user's, each in the order
// au, vst, vst3, clap. The aax folder appears just once, under the system base, which is why nine
// roots come out and not ten.
TEST(PluginRoot, TheNineStandardRootsInOrder) {
    const auto roots = PluginRoot::standard(home, systemBase);
    const struct {
        PluginFormat format;
        const char* path;
        RootScope scope;
    } expected[] = {
        {PluginFormat::au, "/Library/Audio/Plug-Ins/Components", RootScope::system},
        {PluginFormat::vst, "/Library/Audio/Plug-Ins/VST", RootScope::system},
        {PluginFormat::vst3, "/Library/Audio/Plug-Ins/VST3", RootScope::system},
        {PluginFormat::clap, "/Library/Audio/Plug-Ins/CLAP", RootScope::system},
        {PluginFormat::aax, "/Library/Application Support/Avid/Audio/Plug-Ins", RootScope::system},
        {PluginFormat::au, "/Users/me/Library/Audio/Plug-Ins/Components", RootScope::user},
        {PluginFormat::vst, "/Users/me/Library/Audio/Plug-Ins/VST", RootScope::user},
        {PluginFormat::vst3, "/Users/me/Library/Audio/Plug-Ins/VST3", RootScope::user},
        {PluginFormat::clap, "/Users/me/Library/Audio/Plug-Ins/CLAP", RootScope::user},
    };
    // Stops the test on a wrong count, since the loop below indexes the expected table by the size
    // of the result.
    ASSERT_EQ(roots.size(), 9U);
    for (std::size_t i = 0; i < roots.size(); ++i) {
        EXPECT_EQ(roots[i].format, expected[i].format) << i;
        EXPECT_EQ(roots[i].url.path(), expected[i].path) << i;
        EXPECT_EQ(roots[i].scope, expected[i].scope) << i;
    }
    EXPECT_EQ(roots[4].unusedURL().path(), "/Library/Application Support/Avid/Audio/Plug-Ins (Unused)");
    EXPECT_EQ(roots[7].unusedURL().path(), "/Users/me/Library/Audio/Plug-Ins/VST3 (Unused)");
}

// Dot segments and repeated or trailing slashes vanish, and ".." cannot climb above "/". For
// "/a/./b/../c", "." is dropped and ".." takes "b" away, leaving "/", "a", "c".
TEST(PluginRoot, LexicalComponents) {
    using Components = std::vector<std::string>;
    const struct {
        const char* path;
        Components expected;
    } cases[] = {
        {"/", {"/"}},
        {"/../../a", {"/", "a"}},
        {"/a/./b/../c", {"/", "a", "c"}},
        {"/a//b///c", {"/", "a", "b", "c"}},
        {"/a/b/", {"/", "a", "b"}},
        {"/a/..", {"/"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PluginRoot::lexicalComponents(FileURL(c.path)), c.expected) << c.path;
    }
}

TEST(PluginRoot, ContainmentAndDestinations) {
    const char* inUnused = "/Library/Audio/Plug-Ins/VST3 (Unused)/Brand/Foo.vst3";
    // Whole components are compared, so "VST3x" is not inside "VST3", and the case of letters
    // counts. A root does not contain itself. Dot segments are resolved first:
    // "VST3/../VST/Foo.vst" lands in VST and is outside. A link that leads to the root does not
    // count as being in it, because links are not followed. Each destination exists in one
    // direction only: unused for files in the root, active for files in its sibling.
    const struct {
        const char* path;
        bool contains;
        bool containsInUnused;
        std::optional<std::string> unusedDestination;
        std::optional<std::string> activeDestination;
    } cases[] = {
        {"/Library/Audio/Plug-Ins/VST3/Foo.vst3", true, false,
         "/Library/Audio/Plug-Ins/VST3 (Unused)/Foo.vst3", std::nullopt},
        {"/Library/Audio/Plug-Ins/VST3/Brand/Deep/Foo.vst3", true, false,
         "/Library/Audio/Plug-Ins/VST3 (Unused)/Brand/Deep/Foo.vst3", std::nullopt},
        {inUnused, false, true, std::nullopt, "/Library/Audio/Plug-Ins/VST3/Brand/Foo.vst3"},
        {"/Library/Audio/Plug-Ins/VST3", false, false, std::nullopt, std::nullopt},
        {"/Library/Audio/Plug-Ins/VST3 (Unused)", false, false, std::nullopt, std::nullopt},
        {"/Library/Audio/Plug-Ins", false, false, std::nullopt, std::nullopt},
        {"/Library/Audio/Plug-Ins/VST3x/a", false, false, std::nullopt, std::nullopt},
        {"/Library/Audio/Plug-Ins/VST3/../VST3/Foo.vst3", true, false,
         "/Library/Audio/Plug-Ins/VST3 (Unused)/Foo.vst3", std::nullopt},
        {"/Library/Audio/Plug-Ins/VST3/../VST/Foo.vst", false, false, std::nullopt, std::nullopt},
        {"//Library//Audio/Plug-Ins/VST3//Foo.vst3/", true, false,
         "/Library/Audio/Plug-Ins/VST3 (Unused)/Foo.vst3", std::nullopt},
        {"/Library/Audio/Plug-Ins/vst3/Foo.vst3", false, false, std::nullopt, std::nullopt},
        {"/private/var/link-to-VST3/Foo.vst3", false, false, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        const FileURL url(c.path);
        EXPECT_EQ(vst3Root.contains(url), c.contains) << c.path;
        EXPECT_EQ(vst3Root.containsInUnused(url), c.containsInUnused) << c.path;
        const auto unused = vst3Root.unusedDestination(url);
        // Turned into optional text so that "no destination" compares directly with the nullopt in
        // the table; the URL is read only when there is one.
        EXPECT_EQ(unused ? std::optional(unused->path()) : std::nullopt, c.unusedDestination) << c.path;
        const auto active = vst3Root.activeDestination(url);
        EXPECT_EQ(active ? std::optional(active->path()) : std::nullopt, c.activeDestination) << c.path;
    }
}

// The root spells é as one code point (C3 A9), the file as e plus a combining accent (65 CC 81). A
// comparison of bytes would put the file outside its own root.
TEST(PluginRoot, ComponentsMatchUnderCanonicalEquivalence) {
    const PluginRoot composedRoot{PluginFormat::vst3, FileURL("/Users/Ren\xC3\xA9/VST3"), RootScope::user};
    const FileURL decomposedFile("/Users/Rene\xCC\x81/VST3/Foo.vst3");
    EXPECT_TRUE(composedRoot.contains(decomposedFile));
    const auto relative = PluginRoot::relativeComponents(decomposedFile, composedRoot.url);
    ASSERT_TRUE(relative);
    EXPECT_EQ(*relative, std::vector<std::string>{"Foo.vst3"});
}

// The ending is removed in whatever case it is written, but only when the rest still carries the
// extension of the given format. The remaining name keeps its spelling, so "Foo.VST3.Disabled"
// gives "Foo.VST3".
TEST(LegacyDisabled, EnabledFileName) {
    const struct {
        const char* name;
        PluginFormat format;
        std::optional<std::string> expected;
    } cases[] = {
        {"Foo.VST3.Disabled", PluginFormat::vst3, "Foo.VST3"},
        {"Foo.vst3.disabled", PluginFormat::vst3, "Foo.vst3"},
        {"Foo.vst", PluginFormat::vst3, std::nullopt},
        {"Foo.vst3.disabled", PluginFormat::vst, std::nullopt},
        {"Synth.component.DISABLED", PluginFormat::au, "Synth.component"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LegacyDisabled::enabledFileName(c.name, c.format), c.expected) << c.name;
    }
}

} // namespace
} // namespace td
