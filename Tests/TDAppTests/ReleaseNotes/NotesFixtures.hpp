/*
 * Builds release-notes blocks in one call each and prints blocks and excerpts when an assertion on
 * them fails. GoogleTest finds the printers by argument-dependent lookup, so they stay in the
 * namespace of the types, and the excerpt printer goes through the block printer.
 */
#pragma once
// Short builders and readable output for release-notes blocks in tests.

#include "TDApp/ReleaseNotes/NotesBlock.hpp"
#include "TDApp/ReleaseNotes/ReleaseNotesExcerpt.hpp"

#include <ostream>
#include <string>

namespace td {

inline NotesBlock heading(int level, std::string text) {
    return {NotesBlock::Kind::heading(level), std::move(text)};
}
inline NotesBlock item(std::string text) {
    return {NotesBlock::Kind::item(), std::move(text)};
}
inline NotesBlock paragraph(std::string text) {
    return {NotesBlock::Kind::text(), std::move(text)};
}

// A level 2 heading "Fixes" prints as h2(Fixes), an item as li(Fixes) and a paragraph as p(Fixes).
inline void PrintTo(const NotesBlock& block, std::ostream* out) {
    switch (block.kind.kind()) {
    case NotesBlock::Kind::Case::heading:
        *out << "h" << block.kind.level();
        break;
    case NotesBlock::Kind::Case::item:
        *out << "li";
        break;
    case NotesBlock::Kind::Case::text:
        *out << "p";
        break;
    }
    *out << "(" << block.text << ")";
}

inline void PrintTo(const ReleaseNotesExcerpt& excerpt, std::ostream* out) {
    *out << "{" << excerpt.title << ": ";
    for (const auto& block : excerpt.blocks) {
        PrintTo(block, out);
        *out << " ";
    }
    *out << "}";
}

} // namespace td
