/*
 * Checks the helper's self test, which makes a probe item in the plug-in folder, moves it into the
 * Trash, changes its owner, moves it back and removes it. The report has one line per step that
 * ran: a failed step ends the sequence, but the clean-up still runs and reports last. The last
 * test calls the rename and owner steps directly, to show what they refuse.
 */
#include "HelperTestSupport.hpp"
#include "Support/TemporaryFolder.hpp"
#include "TDHelperKit/HelperSelfTest.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <system_error>
#include <unistd.h>

namespace td {
namespace {

// Lists names at the top level only, which is enough to show that no probe was left behind.
std::vector<std::string> entriesIn(const FileURL& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

TEST(HelperSelfTest, AFullRunReportsFiveStepsAndLeavesNothingBehind) {
    testing::TemporaryFolder folder;
    const FileURL plugIns = folder.makeFolder("system/Library/Audio/Plug-Ins");
    const FileURL trash = folder.makeFolder("home/.Trash");
    const std::string report =
        HelperSelfTest::run(testing::nobody, testing::nobody, folder / "home", folder / "system");
    EXPECT_EQ(report, "create=ok\ntrash.in=ok\nchown=ok\ntrash.out=ok\ncleanup=ok");
    EXPECT_TRUE(entriesIn(plugIns).empty());
    EXPECT_TRUE(entriesIn(trash).empty());
}

TEST(HelperSelfTest, CreatesMissingPlugInFoldersAndStopsWithoutATrash) {
    testing::TemporaryFolder folder;
    folder.makeFolder("home");
    // The home exists but has no Trash, and the self test does not create one. The steps that
    // depend on the probe being in the Trash are skipped, while cleanup still removes it from the
    // plug-in folder.
    const std::string report = HelperSelfTest::run(0, 0, folder / "home", folder / "system");
    EXPECT_EQ(report, "create=ok\ntrash.in=fail No such file or directory\ncleanup=ok");
    EXPECT_TRUE(std::filesystem::is_directory((folder / "system/Library/Audio/Plug-Ins").path()))
        << "the parents the create step made stay";
    EXPECT_TRUE(entriesIn(folder / "system/Library/Audio/Plug-Ins").empty());
}

TEST(HelperSelfTest, AFailedCreateGoesStraightToTheCleanUp) {
    testing::TemporaryFolder folder;
    folder.writeFile("system/Library/Audio/Plug-Ins"); // a file where the folder should be
    folder.makeFolder("home/.Trash");
    // With no probe made, there is no trash.in line at all.
    EXPECT_EQ(HelperSelfTest::run(0, 0, folder / "home", folder / "system"),
              "create=fail Not a directory\ncleanup=ok");
}

TEST(HelperSelfTest, ATrashThatIsALinkIsNotUsed) {
    testing::TemporaryFolder folder;
    folder.makeFolder("system/Library/Audio/Plug-Ins");
    const FileURL victim = folder.makeFolder("victim");
    folder.makeLink("home/.Trash", victim.path());
    const std::string report = HelperSelfTest::run(0, 0, folder / "home", folder / "system");
    // The text is the system's message for ELOOP. The link is refused rather than followed, so the
    // folder behind it stays empty.
    EXPECT_EQ(report, "create=ok\ntrash.in=fail Too many levels of symbolic links\ncleanup=ok");
    EXPECT_TRUE(entriesIn(victim).empty());
}

TEST(HelperSelfTest, RenameNeverReplacesAndChangeOwnerLeavesLinkTargetsAlone) {
    testing::TemporaryFolder folder;
    const FileURL a = folder.writeFile("a", "a");
    const FileURL b = folder.writeFile("b", "b");
    // A plain POSIX rename would silently replace b. This one must fail with EEXIST and leave a
    // where it was.
    try {
        HelperSelfTest::rename(a, b);
        ADD_FAILURE() << "rename replaced an existing item";
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code().value(), EEXIST);
    }
    EXPECT_TRUE(std::filesystem::exists(a.path()));

    folder.makeLink("bundle/link", b.path());
    HelperSelfTest::changeOwner(folder / "bundle", testing::nobody, testing::nobody);
    // The link itself changes owner, while the file it points to, checked next, stays root's.
    EXPECT_EQ(testing::ownerOf((folder / "bundle/link").path())->uid, testing::nobody);
    EXPECT_EQ(testing::ownerOf(b.path())->uid, 0u);

    // Between the self test's steps the caller may swap the probe for a hard link to root's file.
    const SecureFsEntry probe = SecureDirectory::open(folder.url().path()).entry("bundle");
    std::filesystem::rename((folder / "bundle").path(), (folder / "away").path());
    ASSERT_EQ(::link(b.path().c_str(), (folder / "bundle").path().c_str()), 0);
    try {
        HelperSelfTest::changeOwner(folder / "bundle", testing::nobody, testing::nobody, probe);
        ADD_FAILURE() << "handed over what stood in for the probe";
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code().value(), ESTALE);
    }
    EXPECT_EQ(testing::ownerOf(b.path())->uid, 0u);
}

} // namespace
} // namespace td
