/*
 * Builds the two application environments, sandbox and standard, and checks which parts each one
 * is wired with and what building it does to the disk. The sandbox keeps everything under one base
 * folder with memory settings, demo downloader and verifier, and a fetcher that refuses the
 * network. The standard one takes its paths from $HOME, so those tests hold a TemporaryHome, which
 * has to exist before AppEnvironment::standard() runs. Both are also tried with a blocked Trash or
 * database, where the type of the exception tells which step failed. Free space and the user agent
 * are tested on their own at the end.
 */
#include "Support/ScopedVariable.hpp"
#include "Support/TemporaryFolder.hpp"
#include "TDApp/Demo/DemoDownloader.hpp"
#include "TDApp/Demo/DemoVerifier.hpp"
#include "TDApp/Demo/UpdatesDemo.hpp"
#include "TDApp/Environment/AppEnvironment.hpp"
#include "TDApp/Environment/MemorySettings.hpp"
#include "TDApp/Environment/UserAgent.hpp"
#include "TDApp/Environment/UserDefaultsSettings.hpp"
#include "TDApp/Installers/InstallerVerifier.hpp"
#include "TDApp/Installers/URLSessionFileDownloader.hpp"
#include "TDApp/Updates/FolderAppLocator.hpp"
#include "TDApp/Updates/WorkspaceAppLocator.hpp"
#include "TDPlatform/FileSystem.hpp"
#include "TDPlatform/PathStatus.hpp"
#include "TDPlatform/VolumeSpace.hpp"
#include "TDStore/StoreError.hpp"
#include "TDUpdates/Finding/SourceError.hpp"
#include "TDUpdates/HTTP/URLSessionFetcher.hpp"
#include "TDUpdates/VersionList/FeedKey.hpp"

#include <QDir>
#include <QString>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace td {
namespace {

bool exists(const FileURL& url) {
    return pathExists(url.path());
}

/// Points $HOME (and the desktop's data folder) at a temporary folder for one test.
struct TemporaryHome {
    // Has to stay the first member: the two variables below are initialised from its path. Members
    // are destroyed in reverse order, so the folder also outlives both.
    testing::TemporaryFolder folder;
    testing::ScopedVariable home{"HOME", folder.url().path()};
    // Makes the folder as well as naming it, so a test starts with an existing data folder unless
    // it sets another one.
    testing::ScopedVariable dataHome{"XDG_DATA_HOME", folder.makeFolder(".local/share").path()};

    FileURL support() const { return folder / "Library/Application Support"; }
};

TEST(SandboxEnvironment, BuiltOnAnEmptyFolder) {
    const testing::TemporaryFolder base;
    const AppEnvironment environment = AppEnvironment::sandbox(base.url());

    EXPECT_TRUE(fileSystem::isDirectory((base / "home/.Trash").path()));
    EXPECT_TRUE(exists(base / "library.sqlite"));
    // Neither folder is made by building the environment, although the roots and the downloads
    // folder already point into them.
    EXPECT_FALSE(exists(base / "system"));
    EXPECT_FALSE(exists(base / "home/Downloads"));
    EXPECT_EQ(environment.roots, PluginRoot::standard(base / "home", base / "system"));
    EXPECT_EQ(environment.trash, base / "home/.Trash");
    EXPECT_EQ(environment.feedCache, base / "feed.json");
    EXPECT_EQ(environment.downloadsFolder, base / "home/Downloads/Tandrel");

    EXPECT_TRUE(environment.isSandbox());
    EXPECT_EQ(environment.helper, nullptr);
    EXPECT_FALSE(environment.helperSelfTest);
    EXPECT_EQ(environment.feedPublicKey, UpdatesDemo::publicKey());
    EXPECT_NE(environment.feedPublicKey, FeedKey::publicKey());
    EXPECT_EQ(environment.anonKey, "");
    // dynamic_cast gives a null pointer when the object is of another type, so this checks which
    // implementation was chosen behind the interface.
    EXPECT_NE(dynamic_cast<const MemorySettings*>(environment.settings.get()), nullptr);
    EXPECT_EQ(environment.settings->string("brandOrder"), std::nullopt);
    EXPECT_NE(dynamic_cast<const UpdatesDemo::Downloader*>(environment.fileDownloader.get()), nullptr);
    EXPECT_NE(dynamic_cast<const UpdatesDemo::Verifier*>(environment.installerVerifier.get()), nullptr);
    // A fixed figure, the same for a path that does not exist, so a sandbox run does not depend on
    // the disk of the machine.
    EXPECT_EQ(environment.freeSpace(FileURL("/nowhere")), 200'000'000'000);
    const auto* locator = dynamic_cast<const FolderAppLocator*>(environment.appLocator.get());
    // Fatal, because the next check dereferences the pointer.
    ASSERT_NE(locator, nullptr);
    EXPECT_EQ(locator->folder(), base / "home/Applications");
    EXPECT_TRUE(environment.runningBundleIDs().empty());
    try {
        (void)environment.fetcher->data(HTTPRequest(environment.feedURL));
        ADD_FAILURE() << "the sandbox reached the network";
    } catch (const SourceError& error) {
        // The error names the host of the address asked for, as a real unreachable server would.
        EXPECT_EQ(error, SourceError::unreachable(environment.feedURL.host()));
    }

    // Copies share the objects inside.
    const AppEnvironment copy = environment;
    // The value comes first and the key second: this stores "pluginCount" under "brandOrder".
    copy.settings->set("pluginCount", "brandOrder");
    EXPECT_EQ(environment.settings->string("brandOrder"), "pluginCount");
    EXPECT_EQ(copy.store, environment.store);
}

// The number goes before the extension, "Setup (2).dmg", and at the end of a name without one,
// "Notes (2)". The earlier item keeps its name and contents. The second file can be written at the
// same path because the first call moved the file away instead of copying it.
TEST(SandboxEnvironment, TrashNumbersTheSecondItemOfTheSameName) {
    const testing::TemporaryFolder base;
    const AppEnvironment environment = AppEnvironment::sandbox(base.url());
    environment.trashFile(base.writeFile("home/Downloads/Tandrel/Setup.dmg", "first"));
    environment.trashFile(base.writeFile("home/Downloads/Tandrel/Setup.dmg", "second"));
    environment.trashFile(base.makeFolder("home/Notes"));
    environment.trashFile(base.makeFolder("home/other/Notes"));

    EXPECT_EQ(fileSystem::readFile((base / "home/.Trash/Setup.dmg").path(), 100), "first");
    EXPECT_EQ(fileSystem::readFile((base / "home/.Trash/Setup (2).dmg").path(), 100), "second");
    EXPECT_TRUE(fileSystem::isDirectory((base / "home/.Trash/Notes (2)").path()));
    EXPECT_FALSE(exists(base / "home/Downloads/Tandrel/Setup.dmg"));
    EXPECT_THROW(environment.trashFile(base / "home/missing.dmg"), std::filesystem::filesystem_error);
}

TEST(SandboxEnvironment, ThrowsWhenTheTrashOrTheDatabaseCannotBeMade) {
    const testing::TemporaryFolder folder;
    folder.writeFile("file-base", "not a folder");
    // The base is a file, so the Trash folder cannot be made under it, and that fails as a file
    // system error before a database is involved.
    EXPECT_THROW(AppEnvironment::sandbox(folder / "file-base"), std::filesystem::filesystem_error);

    // Here the Trash can be made, but a folder sits at the database's path, so the failure comes
    // from the store instead.
    folder.makeFolder("taken/library.sqlite");
    EXPECT_THROW(AppEnvironment::sandbox(folder / "taken"), StoreError);
}

// The order matters: the old folder has to be moved before the database is opened. If the database
// came first, the new folder would already exist when the old one is to take its name.
TEST(StandardEnvironment, MovesTheLegacyFolderAndOpensTheDatabaseInItsPlace) {
    const TemporaryHome home;
    home.folder.writeFile("Library/Application Support/Velloran/notes.txt", "kept");
    const AppEnvironment environment = AppEnvironment::standard();

    const FileURL data = home.support().appending("Tandrel");
    EXPECT_FALSE(exists(home.support().appending("Velloran")));
    EXPECT_EQ(fileSystem::readFile(data.appending("notes.txt").path(), 100), "kept");
    EXPECT_TRUE(exists(data.appending("library.sqlite")));
    EXPECT_EQ(AppEnvironment::standardDataFolder(), data);
    EXPECT_EQ(environment.feedCache, data.appending("feed.json"));
    EXPECT_EQ(environment.roots, PluginRoot::standard(home.folder.url(), FileURL("/")));
    EXPECT_EQ(environment.trash, home.folder / ".Trash");
    EXPECT_EQ(environment.downloadsFolder, home.folder / "Downloads/Tandrel");
    // Building the environment names the downloads folder but does not make it.
    EXPECT_FALSE(exists(home.folder / "Downloads"));

    EXPECT_FALSE(environment.isSandbox());
    EXPECT_NE(environment.helper, nullptr);
    EXPECT_TRUE(environment.helperSelfTest);
    EXPECT_EQ(environment.feedPublicKey, FeedKey::publicKey());
    EXPECT_EQ(environment.anonKey, FeedEndpoint::anonKey());
    EXPECT_NE(dynamic_cast<const UserDefaultsSettings*>(environment.settings.get()), nullptr);
    EXPECT_NE(dynamic_cast<const InstallerVerifier*>(environment.installerVerifier.get()), nullptr);
    const auto* downloader = dynamic_cast<const URLSessionFileDownloader*>(environment.fileDownloader.get());
    ASSERT_NE(downloader, nullptr);
    const auto* fetcher = dynamic_cast<const URLSessionFetcher*>(environment.fetcher.get());
    ASSERT_NE(fetcher, nullptr);
    // Fetcher and downloader send the same user agent, so both kinds of request look alike to a
    // server.
    EXPECT_EQ(fetcher->userAgent(), UserAgent::current());
    EXPECT_EQ(downloader->userAgent(), UserAgent::current());
    EXPECT_TRUE(environment.runningBundleIDs().empty());
    const auto* locator = dynamic_cast<const WorkspaceAppLocator*>(environment.appLocator.get());
    ASSERT_NE(locator, nullptr);
    EXPECT_EQ(locator->home(), home.folder.url());
}

TEST(StandardEnvironment, ADatabaseThatCannotBeOpenedThrowsAndLeavesTheMigration) {
    const TemporaryHome home;
    // The obstacle lies in the old folder, so it reaches the database's path only if the move has
    // run.
    home.folder.makeFolder("Library/Application Support/Velloran/library.sqlite");
    EXPECT_THROW(AppEnvironment::standard(), StoreError);
    // The move is not undone when the opening fails, so the next start finds the data in the new
    // place.
    EXPECT_FALSE(exists(home.support().appending("Velloran")));
    EXPECT_TRUE(fileSystem::isDirectory(home.support().appending("Tandrel/library.sqlite").path()));
}

TEST(StandardEnvironment, TrashFileUsesTheDesktopTrash) {
    const TemporaryHome home;
    const AppEnvironment environment = AppEnvironment::standard();
    const FileURL file = home.folder.writeFile("Downloads/Tandrel/Bad.dmg", "rejected");
    environment.trashFile(file);
    EXPECT_FALSE(exists(file));
    // The Trash of the XDG desktop lies under $XDG_DATA_HOME, with the items in its "files"
    // folder.
    EXPECT_EQ(fileSystem::readFile((home.folder / ".local/share/Trash/files/Bad.dmg").path(), 100),
              "rejected");
    // The file has already been moved, so a second call has nothing to move and throws instead of
    // reporting success.
    EXPECT_THROW(environment.trashFile(file), std::filesystem::filesystem_error);

    // A data folder that does not exist yet gets its Trash, and the item goes there.
    home.dataHome.set((home.folder / "fresh/share").path());
    environment.trashFile(home.folder.writeFile("Other.dmg", "rejected too"));
    EXPECT_EQ(fileSystem::readFile((home.folder / "fresh/share/Trash/files/Other.dmg").path(), 100),
              "rejected too");
}

/// The process's current folder moved for one test, then put back.
class CurrentFolder {
public:
    // The old path is saved in the initialiser list, before the body changes the folder; the other
    // way round there would be nothing to go back to.
    explicit CurrentFolder(const FileURL& folder) : saved_(QDir::currentPath()) {
        EXPECT_TRUE(QDir::setCurrent(QString::fromStdString(folder.path())));
    }
    ~CurrentFolder() { QDir::setCurrent(saved_); }
    // A copy would change the current folder a second time when it is destroyed.
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    QString saved_;
};

TEST(StandardEnvironment, TrashFileWritesNothingElsewhereWhenNoTrashCanBeMade) {
    const TemporaryHome home;
    const AppEnvironment environment = AppEnvironment::standard();
    home.folder.writeFile("blocked", "a file where the data folder would be");
    // A file stands where a parent folder is needed, so no Trash can be made at this path.
    home.dataHome.set((home.folder / "blocked/share").path());
    const FileURL work = home.folder.makeFolder("work");
    // Declared after home and so destroyed before it: the process leaves the temporary folder
    // before that folder goes away.
    const CurrentFolder inWork(work);
    // Lies outside the work folder, so that anything found in there later was left by trashFile.
    const FileURL file = home.folder.writeFile("Downloads/Tandrel/Bad.dmg", "rejected");

    EXPECT_THROW(environment.trashFile(file), std::filesystem::filesystem_error);
    // A failed call leaves the file where it was, with its contents.
    EXPECT_EQ(fileSystem::readFile(file.path(), 100), "rejected");
    EXPECT_TRUE(std::filesystem::is_empty(work.path())) << "litter in the current folder";
}

TEST(AppEnvironment, AvailableSpaceMeasuresTheNearestExistingFolder) {
    const testing::TemporaryFolder folder;
    // Two measurements a moment apart rarely agree to the byte, so 256 MiB of difference is
    // allowed. A missing value on either side counts as a mismatch, even if both are missing.
    const auto near = [](std::optional<std::int64_t> a, std::optional<std::int64_t> b) {
        // Other tests write to the same volumes meanwhile.
        return a && b && std::llabs(*a - *b) < 256LL * 1024 * 1024;
    };
    EXPECT_TRUE(
        near(AppEnvironment::availableSpace(folder / "not/yet/there"), availableBytes(folder.url().path())));
    // No part of this path exists, so the search goes up to the root.
    EXPECT_TRUE(
        near(AppEnvironment::availableSpace(FileURL("/nonexistent-tandrel/deeper")), availableBytes("/")));
}

// The short version has to be present and a string: the number 2, a dictionary with just the build
// number, a value that is no dictionary and no info at all each give "dev".
TEST(UserAgent, ShortVersionTextOrDev) {
    const struct {
        std::optional<PlistValue> info;
        const char* agent;
    } cases[] = {
        {PlistValue(PlistDictionary{{"CFBundleShortVersionString", "1.4.2"}}), "Tandrel/1.4.2"},
        {PlistValue(PlistDictionary{{"CFBundleShortVersionString", 2}}), "Tandrel/dev"},
        {PlistValue(PlistDictionary{{"CFBundleVersion", "512"}}), "Tandrel/dev"},
        {PlistValue("not a dictionary"), "Tandrel/dev"},
        {std::nullopt, "Tandrel/dev"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UserAgent::forInfo(c.info), c.agent) << c.agent;
    }
}

} // namespace
} // namespace td
