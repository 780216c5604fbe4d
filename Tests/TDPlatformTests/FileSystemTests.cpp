/*
 * Reads, lists and creates real files, folders, links and a pipe in temporary folders. Failures
 * come back as an empty optional or false, so the tests can tell an empty file, which reads as an
 * empty string, from one that could not be read. The listing and status checks separate calls that
 * follow a link from calls that look at the link itself.
 */
#include "Support/TemporaryFolder.hpp"
#include "TDPlatform/FileSystem.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace td {
namespace {

using testing::TemporaryFolder;
namespace fsys = fileSystem;

TEST(FileSystem, ReadsWholeFilesUpToTheLimit) {
    const TemporaryFolder folder;
    const std::string big(10000, 'b');
    const FileURL file = folder.writeFile("file", big);
    const FileURL empty = folder.writeFile("empty");
    const FileURL pipe = folder / "pipe";
    // Nothing ever opens this pipe for writing, so a reader that waited for a writer would hang
    // the test instead of returning the empty string.
    ASSERT_EQ(::mkfifo(pipe.path().c_str(), 0644), 0);
    const struct {
        const char* name;
        FileURL url;
        std::size_t limit;
        std::optional<std::string> expected;
    } cases[] = {
        {"under the limit", file, 20000, big},
        {"exactly the limit", file, 10000, big},
        {"one byte over the limit", file, 9999, std::nullopt},
        {"empty file", empty, 10, std::string()},
        {"folder", folder.url(), 10, std::nullopt},
        {"missing", folder / "missing", 10, std::nullopt},
        {"pipe without a writer", pipe, 10, std::string()},
        {"device without end, limited", FileURL("/dev/zero"), 100, std::nullopt},
        {"link to the file", folder.makeLink("link", file.path()), 20000, big},
    };
    // The limit is inclusive, and going over it gives no value rather than cut text: 10000 bytes
    // pass with a limit of 10000 and fail with 9999. The endless device shows that the limit has
    // to hold while reading, since no file size announces the overflow.
    for (const auto& c : cases) {
        EXPECT_EQ(fsys::readFile(c.url.path(), c.limit), c.expected) << c.name;
    }
    // Unlike readFile, this cuts: it returns the first 4096 of the 10000 bytes, and a shorter file
    // gives what it has.
    EXPECT_EQ(fsys::readPrefix(file.path(), 4096), big.substr(0, 4096));
    EXPECT_EQ(fsys::readPrefix(empty.path(), 4096), std::string());
    EXPECT_EQ(fsys::readPrefix((folder / "missing").path(), 4096), std::nullopt);
}

TEST(FileSystem, ListsEntriesWithTheirTypes) {
    const TemporaryFolder folder;
    folder.writeFile("list/file");
    folder.writeFile("list/.hidden");
    folder.makeFolder("list/folder");
    // The relative target is resolved from the folder that holds the link, so it leads to
    // "list/folder".
    folder.makeLink("list/link", "folder");
    auto entries = fsys::listDirectory((folder / "list").path());
    ASSERT_TRUE(entries.has_value());
    // Sorting makes the order fixed for the comparison by index below; the dot sorts before the
    // letters.
    std::sort(entries->begin(), entries->end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    // Four entries also means that "." and ".." are left out. The loop indexes up to 3, so a wrong
    // size must stop the test here.
    ASSERT_EQ(entries->size(), 4U);
    const std::pair<const char*, fsys::EntryType> expected[] = {{".hidden", fsys::EntryType::regularFile},
                                                                {"file", fsys::EntryType::regularFile},
                                                                {"folder", fsys::EntryType::directory},
                                                                {"link", fsys::EntryType::symbolicLink}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ((*entries)[i].name, expected[i].first);
        // A file system may leave the type unknown; then it must be asked.
        if ((*entries)[i].type != fsys::EntryType::unknown) {
            EXPECT_EQ((*entries)[i].type, expected[i].second) << expected[i].first;
        }
    }
    EXPECT_FALSE(fsys::listDirectory((folder / "list/file").path()).has_value());
    EXPECT_FALSE(fsys::listDirectory((folder / "missing").path()).has_value());
    // This follows the link to its folder, while the next line asks about the link itself and is
    // also true.
    EXPECT_TRUE(fsys::isDirectory((folder / "list/link").path()));
    EXPECT_EQ(fsys::isSymbolicLink((folder / "list/link").path()), true);
    EXPECT_EQ(fsys::isSymbolicLink((folder / "list/folder").path()), false);
    // A missing path gives no answer rather than false, so callers have three outcomes to handle.
    EXPECT_EQ(fsys::isSymbolicLink((folder / "missing").path()), std::nullopt);
    EXPECT_EQ(fsys::linkStatus((folder / "list/link").path())->type, fsys::EntryType::symbolicLink);
    EXPECT_EQ(fsys::status((folder / "list/link").path())->type, fsys::EntryType::directory);
}

TEST(FileSystem, WritesNeverReplaceAnything) {
    const TemporaryFolder folder;
    const std::string deep = (folder / "a/b/c").path();
    EXPECT_TRUE(fsys::createDirectories(deep));
    // Folders that already exist count as success, so repeating the call is harmless.
    EXPECT_TRUE(fsys::createDirectories(deep));
    EXPECT_TRUE(fsys::writeNewFile(deep + "/file", "one"));
    EXPECT_FALSE(fsys::writeNewFile(deep + "/file", "two"));
    EXPECT_EQ(fsys::readFile(deep + "/file", 10), "one");
    // The first argument is the text stored in the link and the second is where the link is made,
    // so it points to the "file" beside it.
    EXPECT_TRUE(fsys::createSymbolicLink("file", deep + "/link"));
    // A name held by a link counts as taken, so the write is refused instead of reaching the
    // link's target.
    EXPECT_FALSE(fsys::writeNewFile(deep + "/link", "through the link"));
    // A regular file in the middle of the path can't serve as a folder, so this fails.
    EXPECT_FALSE(fsys::createDirectories(deep + "/file/below"));
}

} // namespace
} // namespace td
