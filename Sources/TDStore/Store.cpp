/*
 * Opens the library database, brings its schema up to date and works out the library's place under
 * a home folder. The constructor sets up the connection before it migrates. The legacy folder move
 * has to run before a store is opened at the default path, because it is skipped once the current
 * folder exists.
 */
#include "TDStore/Store.hpp"

#include "TDPlatform/PathStatus.hpp"
#include "TDPlatform/Rename.hpp"
#include "TDStore/StoreSchema.hpp"

#include <string_view>

namespace td {
namespace {

constexpr std::string_view supportFolder = "Library/Application Support";
constexpr std::string_view currentName = "Tandrel";
constexpr std::string_view legacyName = "Velloran";

} // namespace

Store::Store(const std::string& path, Clock now) : db_(path), now_(std::move(now)) {
    db_.execute("PRAGMA journal_mode=WAL");
    db_.execute("PRAGMA synchronous=FULL");
    db_.execute("PRAGMA foreign_keys=ON");
    migrate();
}

Store::Clock Store::systemClock() {
    return [] { return Timestamp(std::chrono::system_clock::now()); };
}

std::string Store::defaultPath(const FileURL& home) {
    return home.appending(supportFolder).appending(currentName).appending("library.sqlite").path();
}

void Store::migrateLegacyFolder(const FileURL& home) noexcept {
    try {
        const FileURL support = home.appending(supportFolder);
        const std::string legacy = support.appending(legacyName).path();
        const std::string current = support.appending(currentName).path();
        if (!pathExists(legacy) || pathExists(current)) {
            return;
        }
        // A failed move leaves both as they are; the store then starts a new library.
        (void)renameExclusive(legacy, current);
    } catch (...) {
    }
}

void Store::migrate() {
    const auto rows = db_.query("PRAGMA user_version");
    const std::int64_t version = rows.empty() ? 0 : rows.front().requiredInteger("user_version");
    // A new database reports 0 and gets both scripts, one at 1 gets only version2, and one at 2 or
    // above is left alone.
    if (version > 1) {
        return;
    }
    // The version number commits together with the tables, so a failed script leaves the old
    // number for the next opening to start from.
    db_.transaction([&] {
        if (version < 1) {
            db_.execute(std::string(StoreSchema::version1));
        }
        db_.execute(std::string(StoreSchema::version2));
        db_.execute("PRAGMA user_version = " + std::to_string(StoreSchema::currentVersion));
    });
}

} // namespace td
