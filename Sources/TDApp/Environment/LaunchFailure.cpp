/*
 * Turns the exception that stopped the start into the wording of an alert. The constructor settles
 * the folder to reveal first, because the choice between permission advice and a general text
 * depends on whether that folder is writable. Both static methods rethrow the exception pointer to
 * learn its type, and the permission test also follows nested errors inwards until one says yes or
 * the chain ends.
 */
#include "TDApp/Environment/LaunchFailure.hpp"

#include "TDApp/Environment/Localized.hpp"
#include "TDPlatform/PathStatus.hpp"
#include "TDPlatform/UserAccount.hpp"
#include "TDStore/StoreError.hpp"

#include <cerrno>
#include <sqlite3.h>
#include <system_error>

namespace td {
namespace {

// Climbs until something exists; the root ends the loop without being tested. With only /home/a
// present, /home/a/x/y gives /home/a.
FileURL nearestExistingFolder(FileURL folder) {
    while (folder.path() != "/" && !pathExists(folder.path())) {
        folder = folder.parent();
    }
    return folder;
}

bool isPermissionCode(const std::error_code& code) {
    // The same number can mean something else in another category, so only these two are compared
    // with errno values.
    const bool posix =
        code.category() == std::generic_category() || code.category() == std::system_category();
    return posix && (code.value() == EACCES || code.value() == EPERM);
}

bool isPermissionStoreCode(std::int32_t code) {
    // SQLite's extended codes keep the primary code in the low byte: 1032 & 0xff is 8,
    // SQLITE_READONLY.
    const std::int32_t primary = code & 0xff;
    return primary == SQLITE_PERM || primary == SQLITE_READONLY;
}

/// The permission test of the error nested in `error`, when there is one.
bool nestedIsPermissionError(const std::exception& error) {
    try {
        // Does nothing when the error carries no nested one, so control then reaches the final
        // return.
        std::rethrow_if_nested(error);
    } catch (...) {
        return LaunchFailure::isPermissionError(std::current_exception());
    }
    return false;
}

} // namespace

LaunchFailure::LaunchFailure(const std::exception_ptr& error, const FileURL& dataFolder)
    : LaunchFailure(error, dataFolder, userAccount::homeFolder()) {}

LaunchFailure::LaunchFailure(const std::exception_ptr& error, const FileURL& dataFolder, const FileURL& home)
    : title(localized::text("Tandrel can’t open its library")), reveal(nearestExistingFolder(dataFolder)) {
    // The folder test also catches a store error that names no permission problem, such as
    // SQLITE_CANTOPEN, when the folder is in fact not writable.
    if (isPermissionError(error) || !isWritable(reveal.path())) {
        text =
            localized::text("Your account can’t save to “%1”. In Finder, select that folder, choose File > "
                            "Get Info, and set your name to Read & Write under Sharing & Permissions. "
                            "Then open Tandrel again.",
                            {userAccount::abbreviatingWithTilde(reveal.path(), home)});
    } else {
        text = localized::text("The library is kept in “%1”. %2",
                               {userAccount::abbreviatingWithTilde(dataFolder.path(), home), reason(error)});
    }
}

bool LaunchFailure::isPermissionError(const std::exception_ptr& error) {
    if (!error) {
        return false;
    }
    try {
        // The specific handlers must precede std::exception, since the first matching handler
        // wins.
        std::rethrow_exception(error);
    } catch (const StoreError& storeError) {
        return isPermissionStoreCode(storeError.code()) || nestedIsPermissionError(storeError);
    } catch (const std::system_error& systemError) {
        return isPermissionCode(systemError.code()) || nestedIsPermissionError(systemError);
    } catch (const std::exception& other) {
        return nestedIsPermissionError(other);
    } catch (...) {
        return false;
    }
}

std::string LaunchFailure::reason(const std::exception_ptr& error) {
    if (!error) {
        return localized::text("An unknown error occurred.");
    }
    try {
        std::rethrow_exception(error);
    } catch (const StoreError& storeError) {
        // The code is shown unmasked, unlike in the permission test, so an extended code keeps its
        // detail.
        return storeError.message() + " (SQLite " + std::to_string(storeError.code()) + ")";
    } catch (const std::exception& other) {
        return other.what();
    } catch (...) {
        return localized::text("An unknown error occurred.");
    }
}

} // namespace td
