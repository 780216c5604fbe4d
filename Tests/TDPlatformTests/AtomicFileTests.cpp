/*
 * Writes files atomically in real temporary folders, then checks both the content and the folder's
 * listing, so a leftover temporary file fails a test just as wrong content does. The write returns
 * an error that is false on success, which is why success is asserted with ASSERT_FALSE. Listings
 * go through one sorting helper, so they can be compared with a literal vector.
 */
#include "Support/TemporaryFolder.hpp"
#include "TDPlatform/AtomicFile.hpp"
#include "TDPlatform/FileSystem.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace td {
namespace {

using testing::TemporaryFolder;

// A folder that can't be listed gives the same empty vector as an empty one. Sorting is needed
// because directories are read in no fixed order.
std::vector<std::string> namesIn(const FileURL& folder) {
    std::vector<std::string> names;
    for (const auto& entry :
         fileSystem::listDirectory(folder.path()).value_or(std::vector<fileSystem::DirectoryEntry>{})) {
        names.push_back(entry.name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(AtomicFile, CreatesAndReplacesLeavingNothingElse) {
    const TemporaryFolder folder;
    const std::string path = (folder / "feed.json").path();
    ASSERT_FALSE(writeFileAtomically(path, "first"));
    // A long body between two shorter ones would leave old bytes behind if the file were
    // overwritten without being cut.
    ASSERT_FALSE(writeFileAtomically(path, std::string(100000, 'x')));
    ASSERT_FALSE(writeFileAtomically(path, ""));
    EXPECT_EQ(fileSystem::readFile(path, 1000), "");
    EXPECT_EQ(namesIn(folder.url()), std::vector<std::string>{"feed.json"});

    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mask can only be read by setting it, so it is put back at once. With a mask of 022 the
    // expected mode is 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask) << "permissions follow the umask";
}

TEST(AtomicFile, ReplacesALinkInsteadOfWritingThroughIt) {
    const TemporaryFolder folder;
    const FileURL target = folder.writeFile("target", "keep");
    const FileURL link = folder.makeLink("link", target.path());
    ASSERT_FALSE(writeFileAtomically(link.path(), "new"));
    EXPECT_EQ(fileSystem::readFile(target.path(), 100), "keep");
    EXPECT_EQ(fileSystem::isSymbolicLink(link.path()), false);
    EXPECT_EQ(fileSystem::readFile(link.path(), 100), "new");
}

TEST(AtomicFile, FailsWithoutTouchingTheTargetOrLeavingTemporaries) {
    const TemporaryFolder folder;
    folder.makeFolder("a folder");
    const struct {
        const char* name;
        std::string path;
    } cases[] = {
        {"missing folder", (folder / "missing/file").path()},
        {"target is a folder", (folder / "a folder").path()},
        {"trailing slash", (folder / "x").path() + "/"},
        {"empty path", ""},
    };
    // The listings come after the loop, so they cover all four failures together, including that
    // "x" was not created.
    for (const auto& c : cases) {
        EXPECT_TRUE(writeFileAtomically(c.path, "data")) << c.name;
    }
    EXPECT_EQ(namesIn(folder.url()), std::vector<std::string>{"a folder"});
    EXPECT_EQ(namesIn(folder / "a folder"), std::vector<std::string>{});
}

} // namespace
} // namespace td
