/*
 * Checks how paths are cleaned, split, joined, normalized and turned into URL text and back.
 * Nearly all of it is plain text work on paths that need not exist; only the relative path depends
 * on the process, through its current folder. Construction already removes trailing slashes, while
 * dots stay until standardized() is called.
 */
#include "TDPlatform/FileURL.hpp"

#include <gtest/gtest.h>

namespace td {
namespace {

// One input with the text expected from five accessors; path holds the input as cleaned by the
// constructor.
struct PathCase {
    const char* input;
    const char* path;
    const char* last;
    const char* extension;
    const char* withoutExtension;
    const char* parent;
};

TEST(FileURL, PathPiecesFollowThePlatformRules) {
    // Only the part after the last dot is the extension, given without its dot:
    // "Foo.vst3.disabled" splits into "Foo.vst3" and "disabled". A leading dot starts no
    // extension, so ".hidden" has none.
    const PathCase cases[] = {
        {"/a/b/Foo.vst3", "/a/b/Foo.vst3", "Foo.vst3", "vst3", "Foo", "/a/b"},
        {"/a/b/Foo.vst3/", "/a/b/Foo.vst3", "Foo.vst3", "vst3", "Foo", "/a/b"},
        {"/a/b/Foo.vst3.disabled", "/a/b/Foo.vst3.disabled", "Foo.vst3.disabled", "disabled", "Foo.vst3",
         "/a/b"},
        {"/a/Readme", "/a/Readme", "Readme", "", "Readme", "/a"},
        {"/a/.hidden", "/a/.hidden", ".hidden", "", ".hidden", "/a"},
        {"/a/.hidden.txt", "/a/.hidden.txt", ".hidden.txt", "txt", ".hidden", "/a"},
        {"/a", "/a", "a", "", "a", "/"},
        {"/", "/", "/", "", "/", "/.."},
        {"///", "/", "/", "", "/", "/.."},
    };
    for (const auto& c : cases) {
        const FileURL url(c.input);
        EXPECT_EQ(url.path(), c.path) << c.input;
        EXPECT_EQ(url.lastPathComponent(), c.last) << c.input;
        EXPECT_EQ(url.pathExtension(), c.extension) << c.input;
        EXPECT_EQ(url.lastComponentWithoutExtension(), c.withoutExtension) << c.input;
        // The parent of "/" is "/..", not "/", so a loop that climbs can't detect the root by
        // waiting for the path to stop changing.
        EXPECT_EQ(url.parent().path(), c.parent) << c.input;
    }
}

TEST(FileURL, AppendingAddsComponentsWithoutDoubledSlashes) {
    const struct {
        const char* base;
        const char* component;
        const char* expected;
    } cases[] = {
        {"/", "Library", "/Library"},
        {"/Users/me", "Library/Audio/Plug-Ins", "/Users/me/Library/Audio/Plug-Ins"},
        {"/Users/me", "/VST3/", "/Users/me/VST3"},
        {"/Users/me", "", "/Users/me"},
        {"/Users/me", "..", "/Users/me/.."},
    };
    // A component may span several levels and loses its outer slashes. A ".." is added as it
    // stands, not resolved.
    for (const auto& c : cases) {
        EXPECT_EQ(FileURL(c.base).appending(c.component).path(), c.expected)
            << c.base << " + " << c.component;
    }
}

TEST(FileURL, StandardizedAppliesDotsLexically) {
    const struct {
        const char* input;
        const char* expected;
    } cases[] = {
        {"/a/./b", "/a/b"}, {"/a/b/../c", "/a/c"},
        {"/../../a", "/a"}, {"/a//b///c", "/a/b/c"},
        {"/a/..", "/"},     {"/Plug-Ins/VST3/../VST3/Foo.vst3", "/Plug-Ins/VST3/Foo.vst3"},
    };
    // A ".." removes the component before it without looking at the disk, so after a symbolic link
    // the result can differ from the folder the system would reach. At the root it is dropped:
    // "/../../a" becomes "/a".
    for (const auto& c : cases) {
        EXPECT_EQ(FileURL(c.input).standardized().path(), c.expected) << c.input;
    }
}

TEST(FileURL, RelativePathsAreTakenFromTheCurrentFolder) {
    const FileURL url("some/file");
    EXPECT_TRUE(url.path().starts_with("/"));
    EXPECT_TRUE(url.path().ends_with("/some/file"));
}

TEST(FileURL, URLTextRoundTripsThroughPercentEscapes) {
    const FileURL url("/Library/Audio/Plug-Ins/VST3/Big Synth #2 (x64)%.vst3");
    const std::string text = url.urlText();
    // An unescaped "#" would begin a fragment and a bare "%" would read as an escape, so both are
    // encoded; slashes and parentheses stay.
    EXPECT_EQ(text, "file:///Library/Audio/Plug-Ins/VST3/Big%20Synth%20%232%20(x64)%25.vst3");
    ASSERT_TRUE(FileURL::fromURLText(text));
    EXPECT_EQ(*FileURL::fromURLText(text), url);

    // Another scheme, a foreign host, a cut or non-hex escape and a missing path are all refused.
    // This is stricter than percentDecoded, which keeps a malformed escape as text.
    const char* refused[] = {"http://host/a", "file://host/a", "file:///a%2", "file:///a%zz", "file:", ""};
    for (const char* input : refused) {
        EXPECT_FALSE(FileURL::fromURLText(input)) << input;
    }
    EXPECT_EQ(FileURL::fromURLText("file://localhost/a/b/")->path(), "/a/b");
}

} // namespace
} // namespace td
