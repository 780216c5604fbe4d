/*
 * Turns errors met at launch into LaunchFailure objects and checks the title, the text and the
 * folder to reveal. The first test settles which errors count as permission errors; the later ones
 * combine an error with a data folder and a home folder. From the data folder the search goes up
 * to the nearest existing folder, which becomes the one to reveal. A permission problem gives
 * fixed advice naming that folder, while other errors name the data folder and add their own
 * description.
 */
#include "Support/TemporaryFolder.hpp"
#include "TDApp/Environment/LaunchFailure.hpp"
#include "TDAppTests/SingleThreaded.hpp"
#include "TDCoreTests/Unprivileged.hpp"
#include "TDStore/StoreError.hpp"

#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>
#include <stdexcept>
#include <sys/stat.h>
#include <system_error>

namespace td {
namespace {

const std::string permissionText =
    "Your account can’t save to “%1”. In Finder, select that folder, choose File > "
    "Get Info, and set your name to Read & Write under Sharing & Permissions. "
    "Then open Tandrel again.";

// Fills the placeholder by hand, so the expected text does not depend on the code under test.
std::string permissionTextFor(const std::string& path) {
    std::string text = permissionText;
    return text.replace(text.find("%1"), 2, path);
}

std::exception_ptr systemError(int number) {
    return std::make_exception_ptr(std::filesystem::filesystem_error(
        "cannot create the database's folder", "/x", std::error_code(number, std::generic_category())));
}

/// A file-system error wrapped in an error of another kind, as an underlying error.
std::exception_ptr wrapped(int number) {
    try {
        try {
            // Two nested try blocks are needed because throw_with_nested attaches the exception
            // being handled at that moment. The outer error is a plain runtime_error, so the
            // number can be found only by unwrapping it.
            throw std::system_error(number, std::system_category(), "open");
        } catch (...) {
            std::throw_with_nested(std::runtime_error("The library could not be opened."));
        }
    } catch (...) {
        return std::current_exception();
    }
}

TEST(LaunchFailure, PermissionErrors) {
    // SQLite keeps the primary code in the low byte of an extended one: 8 | (4 << 8) is 1032, and
    // 1032 & 0xFF is 8, so it counts like the read-only error. A thrown int and a null pointer
    // must simply give false.
    const struct {
        const char* name;
        std::exception_ptr error;
        bool permission;
    } cases[] = {
        {"EACCES", systemError(EACCES), true},
        {"EPERM", systemError(EPERM), true},
        {"ENOENT", systemError(ENOENT), false},
        {"EROFS", systemError(EROFS), false},
        {"nested EACCES", wrapped(EACCES), true},
        {"nested ENOSPC", wrapped(ENOSPC), false},
        {"SQLITE_PERM", std::make_exception_ptr(StoreError(3, "access permission denied")), true},
        {"SQLITE_READONLY", std::make_exception_ptr(StoreError(8, "attempt to write a readonly database")),
         true},
        {"SQLITE_READONLY_DBMOVED", std::make_exception_ptr(StoreError(8 | (4 << 8), "moved")), true},
        {"SQLITE_CANTOPEN", std::make_exception_ptr(StoreError(14, "unable to open database file")), false},
        {"plain error", std::make_exception_ptr(std::runtime_error("boom")), false},
        {"not an exception", std::make_exception_ptr(42), false},
        {"no error", nullptr, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LaunchFailure::isPermissionError(c.error), c.permission) << c.name;
    }
}

TEST(LaunchFailure, MissingDataFolderInWritableSupportFolderNamesTheDataFolderAndTheStoreReason) {
    const testing::TemporaryFolder home;
    const FileURL support = home.makeFolder("Library/Application Support");
    const FileURL data = support.appending("Tandrel");
    const LaunchFailure failure(std::make_exception_ptr(StoreError(14, "unable to open database file")), data,
                                home.url());
    EXPECT_EQ(failure.title, "Tandrel can’t open its library");
    // The data folder does not exist, so its parent is revealed, while the text still names the
    // data folder, with the home part shortened to "~".
    EXPECT_EQ(failure.reveal, support);
    EXPECT_EQ(failure.text, "The library is kept in “~/Library/Application Support/Tandrel”. unable to open "
                            "database file (SQLite 14)");
}

TEST(LaunchFailure, PermissionErrorNamesTheRevealedFolder) {
    const testing::TemporaryFolder home;
    const FileURL support = home.makeFolder("Library/Application Support");
    for (const auto& error : {systemError(EACCES), wrapped(EPERM)}) {
        const LaunchFailure failure(error, support.appending("Tandrel/deeper"), home.url());
        EXPECT_EQ(failure.reveal, support);
        EXPECT_EQ(failure.text, permissionTextFor("~/Library/Application Support"));
    }
}

TEST(LaunchFailure, OtherErrorsGiveTheirDescriptionAndPathsOutsideHomeStayWhole) {
    const testing::TemporaryFolder folder;
    const LaunchFailure failure(std::make_exception_ptr(std::runtime_error("Disk full.")), folder.url(),
                                FileURL("/nonexistent-home"));
    EXPECT_EQ(failure.reveal, folder.url());
    EXPECT_EQ(failure.text, "The library is kept in “" + folder.url().path() + "”. Disk full.");
}

TEST(LaunchFailure, RevealEndsAtTheRootWhenNothingAboveExists) {
    const LaunchFailure failure(std::make_exception_ptr(std::runtime_error("x")),
                                FileURL("/nonexistent-tandrel-test/a/b"), FileURL("/nonexistent-home"));
    EXPECT_EQ(failure.reveal, FileURL("/"));
}

TEST(LaunchFailure, AnUnwritableFolderIsAPermissionProblemWhateverTheError) {
    const testing::TemporaryFolder folder;
    ::chmod(folder.url().path().c_str(), 0755);
    // Mode 0755 lets another user reach the inner folder, and 0555 lets that user read it but not
    // create anything in it. The check runs as an unprivileged user, since root may write despite
    // the mode.
    const FileURL locked = folder.makeFolder("locked");
    ::chmod(locked.path().c_str(), 0555);
    ASSERT_TRUE(testing::singleThreaded());
    const auto text = testing::runAsNobody([&] {
        // Code 14 is no permission error by itself, so the advice must come from a check on the
        // folder. Both results return as one string, with a newline between them.
        const LaunchFailure failure(std::make_exception_ptr(StoreError(14, "unable to open database file")),
                                    locked.appending("Tandrel"), FileURL("/nonexistent-home"));
        return failure.reveal.path() + "\n" + failure.text;
    });
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, locked.path() + "\n" + permissionTextFor(locked.path()));
}

} // namespace
} // namespace td
