/*
 * Follows a pending file through its life: it is built under a temporary name in the destination
 * folder, filled by one or more writes, then committed to a final name or dropped. The inner
 * scopes matter, because the destructor has to run before the folder is checked.
 */
#include "Support/TemporaryFolder.hpp"
#include "TDPlatform/FileSystem.hpp"
#include "TDPlatform/PendingFile.hpp"

#include <filesystem>
#include <gtest/gtest.h>

namespace td {
namespace {

TEST(PendingFile, TakesItsNameOnlyWhereNothingIsAndVanishesOtherwise) {
    testing::TemporaryFolder folder;
    const auto taken = folder.writeFile("Setup.dmg", "earlier");
    std::string pendingPath;
    {
        PendingFile file(folder.url().path(), "Setup.dmg");
        pendingPath = file.path();
        EXPECT_EQ(FileURL(pendingPath).parent(), folder.url());
        EXPECT_TRUE(FileURL(pendingPath).lastPathComponent().starts_with(".Setup.dmg-"));
        EXPECT_FALSE(file.write("new body"));
        // A taken name is reported as an error and never replaced; the file stays pending, so
        // leaving the scope removes it.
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
    // The two entries are "Setup.dmg" and "Other.dmg", so the commit left no temporary name
    // behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.url().path()), {}), 2);
    EXPECT_THROW(PendingFile((folder / "missing").path(), "x"), std::system_error);

    // A long name (here 250 bytes of two-byte letters) still leaves room for the temporary name.
    std::string longName;
    for (int i = 0; i < 125; ++i) {
        longName += "\u00e9";
    }
    // File names are commonly limited to 255 bytes, so 250 bytes plus the added dot, hyphen and
    // suffix only fit if the temporary name is shortened.
    PendingFile file(folder.url().path(), longName);
    EXPECT_FALSE(file.write("x"));
    EXPECT_FALSE(file.commit((folder / longName).path()));
    EXPECT_EQ(fileSystem::readFile((folder / longName).path(), 10), "x");
}

} // namespace
} // namespace td
