#pragma once
// The alert shown when the environment cannot be built at start: its title, its text and the
// folder that its button reveals (the nearest existing folder at or above the data folder).

#include "TDPlatform/FileURL.hpp"

#include <exception>
#include <string>

namespace td {

struct LaunchFailure {
    std::string title;
    std::string text;
    FileURL reveal;

    /// Words `error` for the data folder; paths are shown with the current home folder as "~".
    /// Never fails; asks the file system which folders exist and whether `reveal` is writable.
    LaunchFailure(const std::exception_ptr& error, const FileURL& dataFolder);
    /// The same with a given home folder for the "~".
    LaunchFailure(const std::exception_ptr& error, const FileURL& dataFolder, const FileURL& home);

    /// Whether the error says that the user may not read or write: a system error EACCES or
    /// EPERM, a store error of SQLite's SQLITE_PERM or SQLITE_READONLY, or an error nested in
    /// one that is none of these whose own test says yes.
    static bool isPermissionError(const std::exception_ptr& error);
    /// What the text gives as the reason: a store error's message and SQLite code, else the
    /// error's own description.
    static std::string reason(const std::exception_ptr& error);

    friend bool operator==(const LaunchFailure&, const LaunchFailure&) = default;
};

} // namespace td
