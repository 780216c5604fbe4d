/*
 * Assembles the two sets of services the application can run on, one for the real machine and one
 * confined to a base folder. Both builders fill a plain value from top to bottom, and later fields
 * are derived from earlier ones, so the order of assignments matters. Fields that a builder does
 * not assign keep their defaults, and callers tell the two environments apart by such a gap.
 */
#include "TDApp/Environment/AppEnvironment.hpp"

#include "TDApp/Demo/DemoDownloader.hpp"
#include "TDApp/Demo/DemoVerifier.hpp"
#include "TDApp/Demo/UpdatesDemo.hpp"
#include "TDApp/Environment/MemorySettings.hpp"
#include "TDApp/Environment/Trash.hpp"
#include "TDApp/Environment/UserAgent.hpp"
#include "TDApp/Environment/UserDefaultsSettings.hpp"
#include "TDApp/Installers/InstallerVerifier.hpp"
#include "TDApp/Installers/ProcessRunner.hpp"
#include "TDApp/Installers/URLSessionFileDownloader.hpp"
#include "TDApp/Updates/FolderAppLocator.hpp"
#include "TDApp/Updates/WorkspaceAppLocator.hpp"
#include "TDCore/Moving/LocalFileMover.hpp"
#include "TDHelperKit/HelperClient.hpp"
#include "TDHelperKit/HelperInstaller.hpp"
#include "TDPlatform/PathStatus.hpp"
#include "TDPlatform/UserAccount.hpp"
#include "TDPlatform/VolumeSpace.hpp"
#include "TDUpdates/HTTP/OfflineFetcher.hpp"
#include "TDUpdates/HTTP/URLSessionFetcher.hpp"
#include "TDUpdates/VersionList/FeedEndpoint.hpp"
#include "TDUpdates/VersionList/FeedKey.hpp"

#include <filesystem>

namespace td {
namespace {

constexpr double fetchTimeout = 30;
constexpr double verifierTimeout = 120;
// In bytes. A fixed figure makes free-space checks in a sandbox independent of the real disk.
constexpr std::int64_t sandboxFreeSpace = 200'000'000'000;

/// Linux keeps no registry of running applications' bundle identifiers.
std::vector<std::string> runningApplicationsBundleIDs() {
    return {};
}

// The policy is built from the roots and Trash passed in, so both must be set in the environment
// before this is called.
std::shared_ptr<const FileMoving> localMover(const std::vector<PluginRoot>& roots, const FileURL& trash) {
    return std::make_shared<const LocalFileMover>(PathPolicy{roots, trash, false});
}

FileURL systemTemporaryFolder() {
    // The error code overload reports a missing or unusable temporary folder without throwing;
    // "/tmp" then takes its place.
    std::error_code error;
    const auto folder = std::filesystem::temp_directory_path(error);
    return FileURL(error ? std::string("/tmp") : folder.string());
}

} // namespace

AppEnvironment AppEnvironment::standard() {
    const FileURL home = userAccount::homeFolder();
    AppEnvironment environment;
    environment.roots = PluginRoot::standard(home, FileURL("/"));
    environment.trash = home.appending(".Trash");
    // Must come before the store is opened, so that a library moved from the old folder is the one
    // the store finds.
    Store::migrateLegacyFolder(home);
    const std::string databasePath = Store::defaultPath(home);
    environment.store = std::make_shared<Store>(databasePath);
    environment.local = localMover(environment.roots, environment.trash);
    environment.helper = std::make_shared<const HelperClient>();
    environment.installer = HelperInstaller::make();
    // Each call makes its own client, so the self test does not go through the one held in
    // `helper`.
    environment.helperSelfTest = [] { return HelperClient().selfTest(); };
    environment.fetcher =
        std::make_shared<const URLSessionFetcher>(UserAgent::current(), Seconds(fetchTimeout));
    environment.feedPublicKey = FeedKey::publicKey();
    environment.anonKey = std::string(FeedEndpoint::anonKey());
    // Derived from the database path, which keeps the cache beside the database if the default
    // location changes.
    environment.feedCache = FileURL(databasePath).parent().appending("feed.json");
    environment.settings = std::make_shared<UserDefaultsSettings>();
    environment.downloadsFolder = home.appending("Downloads/Tandrel");
    environment.fileDownloader = std::make_shared<const URLSessionFileDownloader>(UserAgent::current());
    environment.installerVerifier = std::make_shared<const InstallerVerifier>(
        std::make_shared<const ProcessRunner>(verifierTimeout), systemTemporaryFolder());
    environment.runningBundleIDs = runningApplicationsBundleIDs;
    environment.freeSpace = availableSpace;
    environment.trashFile = Trash::moveToSystemTrash;
    environment.appLocator = std::make_shared<const WorkspaceAppLocator>(home);
    return environment;
}

AppEnvironment AppEnvironment::sandbox(const FileURL& base) {
    const FileURL home = base.appending("home");
    AppEnvironment environment;
    environment.roots = PluginRoot::standard(home, base.appending("system"));
    environment.trash = home.appending(".Trash");
    // The folder must exist before the environment is handed out, because `trashFile` below moves
    // items into it. The returned error code is turned into an exception here, before the database
    // is opened.
    if (const auto error = createFolders(environment.trash.path())) {
        throw std::filesystem::filesystem_error("cannot create the sandbox's Trash", environment.trash.path(),
                                                error);
    }
    environment.settings = std::make_shared<MemorySettings>();
    environment.store = std::make_shared<Store>(base.appending("library.sqlite").path());
    environment.local = localMover(environment.roots, environment.trash);
    environment.fetcher = std::make_shared<const OfflineFetcher>();
    // Matches the demo private key, so the list sealed for the sandbox passes the signature check
    // while one signed with another key does not.
    environment.feedPublicKey = UpdatesDemo::publicKey();
    environment.feedCache = base.appending("feed.json");
    environment.downloadsFolder = home.appending("Downloads/Tandrel");
    environment.fileDownloader = std::make_shared<const UpdatesDemo::Downloader>();
    environment.installerVerifier = std::make_shared<const UpdatesDemo::Verifier>();
    environment.freeSpace = [](const FileURL&) -> std::optional<std::int64_t> { return sandboxFreeSpace; };
    // The Trash folder is captured by value, so the function stays valid in every copy of the
    // environment after this local one is gone.
    environment.trashFile = [trash = environment.trash](const FileURL& item) {
        Trash::moveIntoFolder(item, trash);
    };
    environment.runningBundleIDs = runningApplicationsBundleIDs;
    environment.appLocator = std::make_shared<const FolderAppLocator>(home.appending("Applications"));
    // `installer` is still null here, which is what `isSandbox()` tests; assigning one would make
    // the sandbox count as the real machine. `helper` and `helperSelfTest` are empty too, so check
    // them before calling.
    return environment;
}

FileURL AppEnvironment::standardDataFolder() {
    // Only works out the path: the store is not opened and no legacy folder is moved.
    return FileURL(Store::defaultPath(userAccount::homeFolder())).parent();
}

std::optional<std::int64_t> AppEnvironment::availableSpace(const FileURL& url) {
    FileURL folder = url;
    // A target such as the downloads folder may not exist yet, so the walk climbs to the nearest
    // existing parent. With only "/home/u" present, "/home/u/Downloads/Tandrel" is measured at
    // "/home/u". The test for "/" ends the loop even if nothing on the way exists.
    while (folder.path() != "/" && !pathExists(folder.path())) {
        folder = folder.parent();
    }
    return availableBytes(folder.path());
}

} // namespace td
