/*
 * Exercises PendingFile on real files in temporary folders. A pending file is written under a
 * hidden temporary name in the target's folder and gets its final name by commit, which refuses a
 * name that is taken; without a successful commit it goes away with its object. The second test
 * covers what a killed writer leaves behind: the writer's process id is part of the temporary
 * name, and the clean-up goes by it.
 */
#include "Support/TemporaryFolder.hpp"
#include "TDPlatform/FileSystem.hpp"
#include "TDPlatform/PendingFile.hpp"
#include "TDPlatform/Process.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace td {
namespace {

TEST(PendingFile, TakesItsNameOnlyWhereNothingIsAndVanishesOtherwise) {
    testing::TemporaryFolder folder;
    const auto taken = folder.writeFile("Setup.dmg", "earlier");
    std::string pendingPath;
    {
        // The inner block matters: the destructor at its end removes the uncommitted file, which
        // the checks after it rely on.
        PendingFile file(folder.url().path(), "Setup.dmg");
        pendingPath = file.path();
        EXPECT_EQ(FileURL(pendingPath).parent(), folder.url());
        const auto pendingName = FileURL(pendingPath).lastPathComponent();
        EXPECT_TRUE(pendingName.starts_with(".Setup.dmg-" + std::to_string(::getpid()) + "-")) << pendingName;
        EXPECT_TRUE(pendingName.ends_with(".pending")) << pendingName;
        // write and commit return an error code that is false on success, so EXPECT_FALSE here
        // means that it worked.
        EXPECT_FALSE(file.write("new body"));
        EXPECT_EQ(file.commit(taken.path()), std::make_error_code(std::errc::file_exists));
    }
    EXPECT_FALSE(std::filesystem::exists(pendingPath));
    EXPECT_EQ(fileSystem::readFile(taken.path(), 100), "earlier");

    {
        PendingFile file(folder.url().path(), "Setup.dmg");
        EXPECT_FALSE(file.write("new "));
        EXPECT_FALSE(file.write("body"));
        EXPECT_FALSE(file.commit((folder / "Other.dmg").path()));
    }
    EXPECT_EQ(fileSystem::readFile((folder / "Other.dmg").path(), 100), "new body");
    // Two entries are "Setup.dmg" and "Other.dmg"; a third would be a temporary name left after
    // the commit.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.url().path()), {}), 2);
    EXPECT_THROW(PendingFile((folder / "missing").path(), "x"), std::system_error);

    // A long name (here 250 bytes of two-byte letters) still leaves room for the temporary name.
    std::string longName;
    for (int i = 0; i < 125; ++i) {
        longName += "\u00e9";
    }
    // Linux file systems commonly limit a name to 255 bytes. The dot, process id, random part and
    // ending would take 250 bytes past that, so the temporary name can't hold the whole final
    // name, while the commit must still produce it in full.
    PendingFile file(folder.url().path(), longName);
    EXPECT_FALSE(file.write("x"));
    EXPECT_FALSE(file.commit((folder / longName).path()));
    EXPECT_EQ(fileSystem::readFile((folder / longName).path(), 10), "x");
}

/// The id of a process that has run and ended.
std::string endedProcess() {
    // The shell prints its own id, and run returns with its output once it is done, so the id
    // belongs to a process that is gone.
    const auto result = process::run("/bin/sh", {"-c", "echo $$"}, std::chrono::seconds(10));
    return result.output.substr(0, result.output.find('\n'));
}

TEST(PendingFile, RemovesOnlyTheFilesOfEndedWriters) {
    testing::TemporaryFolder folder;
    const std::string ended = endedProcess();
    ASSERT_FALSE(ended.empty());
    // Process 1 lives as long as the system, so its files must stay.
    const std::string running = "1";
    const std::string mine = std::to_string(::getpid());
    // Apart from the two rows with a living writer, each kept name breaks the pattern in one
    // place: no leading dot, nothing before the id, lower-case or seven hex digits, text after the
    // ending, a leading zero, no id, no dash after it, no ending, or an id beyond 32 bits.
    const struct {
        std::string name;
        bool removed;
    } cases[] = {
        {".Setup.dmg.part-" + ended + "-0A1B2C3D.pending", true},
        {".Setup-2.dmg.part-" + ended + "-0A1B2C3D.pending", true},
        {".Setup.dmg.part-" + running + "-0A1B2C3D.pending", false},
        {".Setup.dmg.part-" + mine + "-0A1B2C3D.pending", false},
        {"Setup.dmg.part-" + ended + "-0A1B2C3D.pending", false},
        {".-" + ended + "-0A1B2C3D.pending", false},
        {".Setup.dmg.part-" + ended + "-0a1b2c3d.pending", false},
        {".Setup.dmg.part-" + ended + "-0A1B2C3.pending", false},
        {".Setup.dmg.part-" + ended + "-0A1B2C3D.pending~", false},
        {".Setup.dmg.part-0" + ended + "-0A1B2C3D.pending", false},
        {".Setup.dmg.part--0A1B2C3D.pending", false},
        {".Setup.dmg.part-" + ended + "0A1B2C3D.pending", false},
        {".Setup.dmg.part-" + ended + "-0A1B2C3D", false},
        {".Setup.dmg.part-99999999999-0A1B2C3D.pending", false},
    };
    for (const auto& c : cases) {
        folder.writeFile(c.name, "left");
    }
    // The folder and the link carry names that match in full, so only their file type can save
    // them.
    const std::string folderName = ".Folder-" + ended + "-0A1B2C3D.pending";
    folder.makeFolder(folderName);
    const std::string linkName = ".Link-" + ended + "-0A1B2C3D.pending";
    ASSERT_TRUE(fileSystem::createSymbolicLink("elsewhere", (folder / linkName).path()));

    PendingFile::removeAbandoned(folder.url().path());
    for (const auto& c : cases) {
        EXPECT_EQ(std::filesystem::exists((folder / c.name).path()), !c.removed) << c.name;
    }
    EXPECT_TRUE(std::filesystem::is_directory((folder / folderName).path()));
    // The link's target does not exist, and exists() would follow the link and report false even
    // if it were still there.
    EXPECT_TRUE(std::filesystem::is_symlink((folder / linkName).path()));
    PendingFile::removeAbandoned((folder / "missing").path()); // a folder that is not there is fine
}

} // namespace
} // namespace td
