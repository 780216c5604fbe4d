#pragma once
// Replacing a file's contents so that a reader, or the file after a crash, sees either the old
// contents or the new ones, never a mix: a temporary file in the same folder, flushed to disk,
// renamed over the target, then the folder flushed so the rename itself is durable.

#include <string>
#include <string_view>
#include <system_error>

namespace td {

/// Writes `bytes` to `path`, creating or replacing the file (new files get the usual permissions
/// under the process's umask). A link at `path` is replaced, not followed. On failure the target
/// is untouched, no temporary file is left, and the system error is returned; an empty error on
/// success.
[[nodiscard]] std::error_code writeFileAtomically(const std::string& path, std::string_view bytes);

} // namespace td
