#pragma once
// Writes a text file in one step: the text goes to a temporary file beside the target, which then
// replaces the target, so that a failed write leaves an earlier file of that name as it was.

#include <optional>
#include <string>

class QString;

namespace td {

/// Writes `text` as UTF-8 to the file at `path`, replacing it. Returns the reason when the file
/// could not be written; then nothing of the new text is left behind.
std::optional<std::string> writeTextFile(const QString& path, const std::string& text);

} // namespace td
