#pragma once
// The two ways an item goes to the Trash: the desktop's Trash on the real machine, a plain folder
// in a sandbox.

#include "TDPlatform/FileURL.hpp"

namespace td::Trash {

/// Moves the item into the freedesktop Trash of its volume (Qt's trash operation). Throws
/// std::filesystem::filesystem_error when it cannot, and without touching the item when the home
/// Trash cannot be made; nothing is then written outside a Trash.
void moveToSystemTrash(const FileURL& item);

/// Moves the item into `trash` under its own name, or under the first free numbered name
/// ("Setup (2).dmg") when that is taken; never replaces anything. Throws
/// std::filesystem::filesystem_error with the system's error when the move fails.
void moveIntoFolder(const FileURL& item, const FileURL& trash);

} // namespace td::Trash
