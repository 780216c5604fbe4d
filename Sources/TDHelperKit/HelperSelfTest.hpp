#pragma once
// The daemon's check of its own abilities for one caller: create and move an item in the
// system's plug-in folder, move it into the caller's Trash and back, hand it to the caller.
// Each step is one report line. Also the two primitives the daemon uses elsewhere, both through
// folder descriptors opened without following symbolic links.

#include "TDPlatform/FileURL.hpp"
#include "TDPlatform/SecureFs.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace td::HelperSelfTest {

/// The report: lines "create", "trash.in", "chown", "trash.out", "cleanup", each followed by
/// "=ok" or "=fail " and the reason, joined by line feeds. Never throws.
std::string run(std::uint32_t uid, std::uint32_t gid, const FileURL& home, const FileURL& system);

/// Gives the item and everything below it the user and group (links themselves, never their
/// targets; never a file that has another name, nor a device, pipe or socket). With `expected`,
/// the item must still be that file. Throws `std::system_error`.
void changeOwner(const FileURL& item, std::uint32_t uid, std::uint32_t gid,
                 const std::optional<SecureFsEntry>& expected = std::nullopt);

/// Moves `from` to `to` without ever replacing an existing item. Throws `std::system_error`.
void rename(const FileURL& from, const FileURL& to);

} // namespace td::HelperSelfTest
