/*
 * Tests three independent units that share no state: text search, shortening of home paths, and
 * free space on a volume. The search takes its locale by name and the home folder is passed in, so
 * only the free space check reads the state of the machine.
 */
#include "TDPlatform/LocalizedSearch.hpp"
#include "TDPlatform/UserAccount.hpp"
#include "TDPlatform/VolumeSpace.hpp"

#include <gtest/gtest.h>

namespace td {
namespace {

TEST(LocalizedStandardSearch, ContainmentIgnoresCaseAccentsAndWidth) {
    const text::LocalizedStandardSearch search("en_US");
    const struct {
        const char* text;
        const char* word;
        bool contains;
    } cases[] = {
        {"FabFilter Pro-Q 3", "pro-q", true},
        {"Crème Brûlée", "creme brulee", true},
        {"Cafe\xCC\x81", "CAFÉ", true},
        {"ＳＯＯＴＨＥ２", "soothe", true},
        {"Straße", "STRASSE", true},
        {"Reverb", "verd", false},
        {"Pro-Q", "proq", false},
        {"", "x", false},
        {"x", "", true},
        {"Caf\xE9 bad bytes", "bad", true},
    };
    // "Cafe" plus a combining accent matches the single letter "É", and "ß" matches "SS", so a
    // match may differ in length from the word. Punctuation still counts, an empty word is found
    // in "x", and an invalid byte doesn't stop the search.
    for (const auto& c : cases) {
        EXPECT_EQ(search.contains(c.text, c.word), c.contains) << c.word << " in " << c.text;
    }
    // The POSIX locale would compare by code point; the search stays case-insensitive there.
    EXPECT_TRUE(text::LocalizedStandardSearch("en_US_POSIX").contains("FabFilter", "fabf"));
}

TEST(UserAccount, TildeAbbreviatesOnlyTheHomeFolderItself) {
    const FileURL home("/home/me");
    const struct {
        const char* path;
        const char* shown;
    } cases[] = {
        {"/home/me", "~"},
        {"/home/me/Library/Application Support", "~/Library/Application Support"},
        {"/home/meg/Music", "/home/meg/Music"},
        {"/srv/home/me", "/srv/home/me"},
    };
    // The home path must end at a component boundary: "/home/meg" begins with "/home/me" but is
    // another folder.
    for (const auto& c : cases) {
        EXPECT_EQ(userAccount::abbreviatingWithTilde(c.path, home), c.shown) << c.path;
    }
    // With "/" as home, a plain prefix test would match any absolute path.
    EXPECT_EQ(userAccount::abbreviatingWithTilde("/etc", FileURL("/")), "/etc");
}

TEST(VolumeSpace, ExistingFolderHasSpaceAndAMissingOneNone) {
    const auto root = availableBytes("/");
    ASSERT_TRUE(root.has_value());
    // Zero is valid, since a volume can be full.
    EXPECT_GE(*root, 0);
    EXPECT_EQ(availableBytes("/nonexistent-tandrel-test/folder"), std::nullopt);
}

} // namespace
} // namespace td
