#pragma once
// The current user's account as the file manager sees it.

#include "TDPlatform/FileURL.hpp"

#include <optional>
#include <string>

namespace td::userAccount {

/// The current user's home folder: $HOME when set, else the account database's entry.
FileURL homeFolder();

/// `path` with the home folder at its start written as "~" ("~/Music", "~"); other paths unchanged.
std::string abbreviatingWithTilde(const std::string& path, const FileURL& home);
/// The same with the current user's home folder.
std::string abbreviatingWithTilde(const std::string& path);

/// The value of an environment variable; none when it is unset.
std::optional<std::string> environment(const char* name);

} // namespace td::userAccount
