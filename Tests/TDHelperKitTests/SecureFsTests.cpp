/*
 * Runs SecureDirectory against real folders, links, pipes and device nodes, and judges it by error
 * numbers, by owners and by what is left on disk. A test lays out a temporary tree, acts through a
 * SecureDirectory handle or one of its static calls, then looks at the result through ordinary
 * paths. The expectations need a process running as root: new items are compared with owner 0:0,
 * and giving items to nobody takes that privilege. Refusals are compared as errno values, which
 * errorOf takes out of the thrown exception.
 */
#include "HelperTestSupport.hpp"
#include "Support/TemporaryFolder.hpp"
#include "TDPlatform/SecureFs.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <system_error>
#include <unistd.h>

namespace td {
namespace {

using testing::nobody;
using testing::ownerOf;
using testing::Ownership;

// Gives 0 when the step throws nothing, so success and refusal fit in one table column. Just
// std::system_error is turned into a number; another exception type passes through and fails the
// test. The value alone is compared, not the error category.
template <class Step>
int errorOf(Step&& step) {
    try {
        step();
    } catch (const std::system_error& error) {
        return error.code().value();
    }
    return 0;
}

TEST(SecureDirectory, NeverFollowsALinkAnywhereOnThePath) {
    testing::TemporaryFolder folder;
    folder.makeFolder("real/inner/deep");
    folder.writeFile("real/file");
    folder.makeLink("link", folder.url().appending("real").path());
    folder.makeLink("real/innerLink", "inner");
    const std::string base = folder.url().path();
    // The error tells which check refused the path: ELOOP for a link in last or middle position,
    // EINVAL for a path refused by its spelling, even where it would resolve. In the last case the
    // explicit length 8 keeps the NUL and the "/x" behind it (5 + 1 + 2 bytes); without it the
    // string would end at "/real", which opens without error.
    const struct {
        std::string path;
        int error;
    } cases[] = {
        {base + "/real/inner/deep", 0},
        {base + "/link", ELOOP},
        {base + "/link/inner", ELOOP},
        {base + "/real/innerLink", ELOOP},
        {base + "/real/innerLink/deep", ELOOP},
        {base + "/real/file", ENOTDIR},
        {base + "/real/missing", ENOENT},
        {base + "/real/../real", EINVAL},
        {base + "/./real", EINVAL},
        {"relative/path", EINVAL},
        {base + std::string("/real\0/x", 8), EINVAL},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(errorOf([&] { SecureDirectory::open(c.path); }), c.error) << c.path;
    }
    const SecureDirectory real = SecureDirectory::open(base + "/real");
    // Opening a link as a child is refused, while entry describes the link itself. Both take a
    // single name, so ".." and "a/b" are invalid even though they would lead somewhere.
    EXPECT_EQ(errorOf([&] { real.child("innerLink"); }), ELOOP);
    EXPECT_TRUE(real.entry("innerLink").isSymlink);
    EXPECT_EQ(errorOf([&] { real.entry(".."); }), EINVAL);
    EXPECT_EQ(errorOf([&] { real.entry("a/b"); }), EINVAL);
}

TEST(SecureDirectory, CreatesMissingFoldersAsTheRuleDecides) {
    testing::TemporaryFolder folder;
    const std::string base = folder.url().path();
    FolderCreationRule rule;
    rule.uid = nobody;
    rule.gid = nobody;
    // The exact match has to come first, because "/home/.Trash" also starts with "/home" and would
    // be refused by the prefix test. So "/system" is created, "/home/.Trash" is created and handed
    // over, and "/home/Other" is refused.
    rule.decide = [&](const std::string& path) {
        if (path == base + "/home/.Trash") {
            return FolderCreationRule::Action::createAndHandOver;
        }
        return path.starts_with(base + "/home") ? FolderCreationRule::Action::refuse
                                                : FolderCreationRule::Action::create;
    };
    // The rule refuses "/home" itself as well, since the prefix test matches it, so this folder
    // must exist before .Trash can be created in it.
    folder.makeFolder("home");
    SecureDirectory::openCreating(base + "/system/Library/VST3 (Unused)", rule);
    EXPECT_EQ(ownerOf(base + "/system/Library/VST3 (Unused)"), (Ownership{0, 0}));

    SecureDirectory::openCreating(base + "/home/.Trash", rule);
    EXPECT_EQ(ownerOf(base + "/home/.Trash"), (Ownership{nobody, nobody}));
    EXPECT_EQ(testing::accessOf(base + "/home/.Trash"), 0700u);

    // The first missing folder is already refused, so the call leaves nothing half made behind.
    EXPECT_EQ(errorOf([&] { SecureDirectory::openCreating(base + "/home/Other/deeper", rule); }), EACCES);
    EXPECT_FALSE(std::filesystem::exists(base + "/home/Other"));

    folder.makeFolder("elsewhere");
    // The link stands under "/system", where the rule would allow creation, so ELOOP can come from
    // the link alone.
    folder.makeLink("system/linked", base + "/elsewhere");
    EXPECT_EQ(errorOf([&] { SecureDirectory::openCreating(base + "/system/linked/new", rule); }), ELOOP);
    EXPECT_FALSE(std::filesystem::exists(base + "/elsewhere/new"));
}

TEST(SecureDirectory, ChangesOwnersOfLinksThemselvesAndChecksTheItemIsStillTheSame) {
    testing::TemporaryFolder folder;
    const std::string base = folder.url().path();
    folder.writeFile("outside/secret");
    folder.writeFile("trash/Item.vst3/Contents/x");
    folder.makeLink("trash/Item.vst3/Contents/toSecret", base + "/outside/secret");
    folder.makeLink("trash/Item.vst3/Contents/toOutside", base + "/outside");
    const SecureDirectory trash = SecureDirectory::open(base + "/trash");
    const SecureFsEntry item = trash.entry("Item.vst3");

    // The status of the trash folder stands in for an item that was swapped after it was looked
    // up. The identities differ, so the call ends with ESTALE before any owner changes.
    EXPECT_EQ(errorOf([&] { trash.changeOwnerTree("Item.vst3", nobody, nobody, trash.status()); }), ESTALE);
    EXPECT_EQ(ownerOf(base + "/trash/Item.vst3"), (Ownership{0, 0}));

    trash.changeOwnerTree("Item.vst3", nobody, nobody, item);
    // The two links must belong to nobody while their targets, checked below, stay with root. That
    // tells a change on the link from a change through it.
    for (const char* path : {"/trash/Item.vst3", "/trash/Item.vst3/Contents", "/trash/Item.vst3/Contents/x",
                             "/trash/Item.vst3/Contents/toSecret", "/trash/Item.vst3/Contents/toOutside"}) {
        EXPECT_EQ(ownerOf(base + path), (Ownership{nobody, nobody})) << path;
    }
    EXPECT_EQ(ownerOf(base + "/outside"), (Ownership{0, 0}));
    EXPECT_EQ(ownerOf(base + "/outside/secret"), (Ownership{0, 0}));
}

// What a hand-over leaves alone: a file with a second name elsewhere, and whatever is not a
// folder, a link or a plain file; the rest of the tree is handed over all the same.
TEST(SecureDirectory, HandsOverNoFileWithASecondNameNorDevicesPipesOrSockets) {
    testing::TemporaryFolder folder;
    const std::string base = folder.url().path();
    folder.writeFile("outside/secret");
    folder.writeFile("trash/Item.vst3/Contents/x");
    folder.writeFile("trash/Twice");
    // The second name is tried both ways: here on a file deep inside the tree, below on the very
    // item handed over. Owner and mode belong to the file, not to a name, so looking at
    // "/outside/secret" also covers "linked".
    ASSERT_EQ(::link((base + "/outside/secret").c_str(), (base + "/trash/Item.vst3/Contents/linked").c_str()),
              0);
    ASSERT_EQ(::link((base + "/trash/Twice").c_str(), (base + "/outside/twice").c_str()), 0);
    ASSERT_EQ(::mkfifo((base + "/trash/Item.vst3/Contents/pipe").c_str(), 0600), 0);
    // Making a device node can be refused even to root, for example in a container. The flag then
    // drops that one case instead of failing the test.
    const bool device =
        ::mknod((base + "/trash/Item.vst3/Contents/disk").c_str(), S_IFBLK | 0600, ::makedev(7, 0)) == 0;
    const SecureDirectory trash = SecureDirectory::open(base + "/trash");

    trash.changeOwnerTree("Item.vst3", nobody, nobody, trash.entry("Item.vst3"));
    trash.changeOwnerTree("Twice", nobody, nobody, trash.entry("Twice"));
    const struct {
        const char* path;
        bool handedOver;
    } cases[] = {
        {"/trash/Item.vst3", true},
        {"/trash/Item.vst3/Contents", true},
        {"/trash/Item.vst3/Contents/x", true},
        {"/outside/secret", false},
        {"/trash/Item.vst3/Contents/pipe", false},
        {"/trash/Twice", false},
        {"/trash/Item.vst3/Contents/disk", false},
    };
    for (const auto& c : cases) {
        if (!device && std::string_view(c.path).ends_with("disk")) {
            continue;
        }
        const Ownership expected = c.handedOver ? Ownership{nobody, nobody} : Ownership{0, 0};
        EXPECT_EQ(ownerOf(base + c.path), expected) << c.path;
    }
}

TEST(SecureDirectory, RemovesTreesWithoutFollowingLinksAndRenamesWithoutReplacing) {
    testing::TemporaryFolder folder;
    const std::string base = folder.url().path();
    folder.writeFile("keep/file");
    folder.writeFile("gone/a/b");
    folder.makeLink("gone/a/toKeep", base + "/keep");
    const SecureDirectory root = SecureDirectory::open(base);
    // The tree holds a link to "keep", so a removal that went through links would delete
    // "keep/file".
    root.removeTree("gone");
    EXPECT_FALSE(std::filesystem::exists(base + "/gone"));
    EXPECT_TRUE(std::filesystem::exists(base + "/keep/file"));

    folder.writeFile("from/x", "source");
    folder.writeFile("to/x", "destination");
    const SecureDirectory from = SecureDirectory::open(base + "/from");
    const SecureDirectory to = SecureDirectory::open(base + "/to");
    // The refused rename must leave the source where it was; the same item then moves under a free
    // name.
    EXPECT_EQ(errorOf([&] { SecureDirectory::renameExclusive(from, "x", to, "x"); }), EEXIST);
    EXPECT_TRUE(std::filesystem::exists(base + "/from/x"));
    SecureDirectory::renameExclusive(from, "x", to, "y");
    EXPECT_TRUE(std::filesystem::exists(base + "/to/y"));
    EXPECT_EQ(errorOf([&] { to.writeNewFile("y", "again"); }), EEXIST);
}

} // namespace
} // namespace td
