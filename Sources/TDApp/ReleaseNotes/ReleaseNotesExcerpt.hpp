#pragma once
// The part of a release-notes page about one version: the text of the block where the section
// starts, and the cleaned blocks of the section in page order.

#include "TDApp/ReleaseNotes/NotesBlock.hpp"

#include <string>
#include <vector>

namespace td {

struct ReleaseNotesExcerpt {
    std::string title;
    std::vector<NotesBlock> blocks;

    friend bool operator==(const ReleaseNotesExcerpt&, const ReleaseNotesExcerpt&) = default;
};

} // namespace td
