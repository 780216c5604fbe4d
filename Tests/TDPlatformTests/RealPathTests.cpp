/*
 * Builds a small folder tree with links of several kinds and checks that realPath returns the one
 * absolute path behind each spelling, or nothing when the path cannot be resolved. Inputs start
 * from the temporary folder's path as given, expected results from its canonical form.
 */
#include "Support/TemporaryFolder.hpp"
#include "TDPlatform/RealPath.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace td {
namespace {

using testing::TemporaryFolder;

TEST(RealPath, FollowsEveryLinkAndRefusesWhatCannotBeResolved) {
    const TemporaryFolder folder;
    // The temporary folder may itself lie below a link, so expectations built from its plain path
    // could differ from what realPath returns.
    const std::string base = std::filesystem::canonical(folder.url().path()).string();
    folder.makeFolder("a/b");
    // This ending belongs to the folder's actual name and has to survive, both when asked for
    // directly and through a link.
    folder.makeFolder("X (deleted)");
    folder.writeFile("a/file");
    folder.makeLink("absolute", base + "/a");
    folder.makeLink("a/relative", "b");
    // Goes through two links: absolute leads to a, and relative is then read from inside a, which
    // ends at a/b.
    folder.makeLink("chain", "absolute/relative");
    folder.makeLink("upward", "a/b/..");
    folder.makeLink("dangling", "missing");
    folder.makeLink("loop", "loop");
    folder.makeLink("toX", "X (deleted)");
    const std::string at = folder.url().path() + "/";
    // A trailing slash is accepted after a folder but not after a file.
    const struct {
        std::string path;
        std::optional<std::string> expected;
    } cases[] = {
        {at + "a/b", base + "/a/b"},
        {at + "a/file", base + "/a/file"},
        {at + "absolute/b", base + "/a/b"},
        {at + "chain", base + "/a/b"},
        {at + "a/relative/../file", base + "/a/file"},
        {at + "upward/b", base + "/a/b"},
        {at + "a/./b/", base + "/a/b"},
        {at + "a//b", base + "/a/b"},
        {at + "X (deleted)", base + "/X (deleted)"},
        {at + "toX", base + "/X (deleted)"},
        {at + "a/missing", std::nullopt},
        {at + "dangling", std::nullopt},
        {at + "loop", std::nullopt},
        {at + "a/file/", std::nullopt},
        {at + "a/file/b", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(realPath(c.path), c.expected) << c.path;
    }
    EXPECT_EQ(realPath("/"), "/");
}

} // namespace
} // namespace td
