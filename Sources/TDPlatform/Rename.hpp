#pragma once
// The exclusive rename: one step that moves an item to a new path and never replaces, merges
// with or copies onto anything that already has that name.

#include "TDPlatform/UniqueFd.hpp"

#include <string>
#include <system_error>

namespace td {

/// Renames `source` to `destination` unless something exists at `destination`.
/// Returns the system's error (EEXIST for a taken name, EXDEV across volumes, EINVAL where the
/// file system has no exclusive rename); never falls back to a plain rename or a copy.
std::error_code renameExclusive(const std::string& source, const std::string& destination) noexcept;

/// The same rename between two folders held open: `sourceName` in `sourceFolder` to
/// `destinationName` in `destinationFolder`, each name a single component.
std::error_code renameExclusive(const UniqueFd& sourceFolder, const std::string& sourceName,
                                const UniqueFd& destinationFolder,
                                const std::string& destinationName) noexcept;

} // namespace td
