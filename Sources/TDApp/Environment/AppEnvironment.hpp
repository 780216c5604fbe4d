#pragma once
// The composition root: every service, address, folder and settings store that the library model
// and the updates model work with, for the real machine or for a sandbox folder. A plain value;
// the objects inside it (the store, the helper client, the settings) are shared by all copies.
// A sandbox is told by one test: it has no helper installer.

#include "TDApp/Environment/KeyValueSettings.hpp"
#include "TDApp/Installers/FileDownloading.hpp"
#include "TDApp/Installers/InstallerVerifying.hpp"
#include "TDApp/Updates/AppLocator.hpp"
#include "TDCore/Moving/FileMoving.hpp"
#include "TDCore/Scanning/PluginRoot.hpp"
#include "TDHelperKit/HelperInstalling.hpp"
#include "TDPlatform/FileURL.hpp"
#include "TDStore/Store.hpp"
#include "TDUpdates/HTTP/HTTPFetching.hpp"
#include "TDUpdates/HTTP/URL.hpp"
#include "TDUpdates/VersionList/Bytes.hpp"
#include "TDUpdates/VersionList/FeedEndpoint.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace td {

struct AppEnvironment {
    /// The plug-in folders that are scanned and that moves may touch.
    std::vector<PluginRoot> roots;
    /// Where moves to the Trash go.
    FileURL trash;
    std::shared_ptr<Store> store;
    /// The movers of the operation runner, in this order; no helper where no daemon exists.
    std::shared_ptr<const FileMoving> local;
    std::shared_ptr<const FileMoving> helper;
    /// None in a sandbox, and only there.
    std::shared_ptr<HelperInstalling> installer;
    /// Runs the helper's self test on a new connection and returns its report; blocking, throws
    /// the client's error. None in a sandbox.
    std::function<std::string()> helperSelfTest;
    /// The bundle identifiers of the running applications (none exist on Linux).
    std::function<std::vector<std::string>()> runningBundleIDs;
    std::shared_ptr<const HTTPFetching> fetcher;
    /// The maker's addresses; the same in both environments.
    URL feedURL = FeedEndpoint::feedURL();
    Bytes feedPublicKey;
    URL submitURL = FeedEndpoint::submitURL();
    std::string anonKey;
    /// "feed.json", beside the library database (in a sandbox: in the sandbox folder).
    FileURL feedCache;
    std::shared_ptr<KeyValueSettings> settings;
    FileURL downloadsFolder;
    std::shared_ptr<const FileDownloading> fileDownloader;
    std::shared_ptr<const InstallerVerifying> installerVerifier;
    /// The bytes free on the volume of a folder; none when they cannot be read.
    std::function<std::optional<std::int64_t>(const FileURL&)> freeSpace;
    /// Moves an item to the Trash; throws when it cannot.
    std::function<void(const FileURL&)> trashFile;
    /// Finds the installed outside applications: the Applications folders of the machine and the
    /// home (in a sandbox: the sandbox home's "Applications").
    std::shared_ptr<const AppLocator> appLocator;

    /// The real machine's environment for the current user (home folder from $HOME). Moves a
    /// library folder of the product's former name once, then opens the library database; throws
    /// the error of opening it.
    static AppEnvironment standard();
    /// The environment of a sandbox folder: its own home, system, database and version-list
    /// cache, an offline fetcher, settings in memory, the demo downloader, verifier and feed key,
    /// no helper. Creates the home's ".Trash"; throws when that or the database fails.
    static AppEnvironment sandbox(const FileURL& base);

    /// The product's folder in Application Support of the current user: the database's folder.
    static FileURL standardDataFolder();
    /// The bytes free for an unprivileged user on the volume of `url`, measured at its nearest
    /// existing folder ("/" at the latest); none when they cannot be read.
    static std::optional<std::int64_t> availableSpace(const FileURL& url);

    bool isSandbox() const noexcept { return installer == nullptr; }
};

} // namespace td
