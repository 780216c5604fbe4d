#pragma once
// The release-notes sheet's text logic: the page script that flattens a loaded page into typed
// blocks, the decoding of its result, and the search for the section about one version.

#include "TDApp/ReleaseNotes/NotesBlock.hpp"
#include "TDApp/ReleaseNotes/ReleaseNotesExcerpt.hpp"

#include <optional>
#include <string_view>
#include <vector>

namespace td::ReleaseNotesText {

/// The page script: evaluated in a loaded page, it yields one JSON text, an object with "title"
/// and "blocks" (at most 6000 objects with "k", the kind, and "t", one line of text).
extern const std::string_view script;

/// The blocks of the script's JSON text, a lone surrogate in a text read as U+FFFD; an empty list
/// for anything else.
std::vector<NotesBlock> decode(std::string_view json);

/// The cleaned section of `blocks` about `version`, or none when no section is worth showing.
std::optional<ReleaseNotesExcerpt> excerpt(const std::vector<NotesBlock>& blocks, std::string_view version);

} // namespace td::ReleaseNotesText
