#pragma once
// One block of a release-notes page as plain text: a heading with its level, a list item or any
// other paragraph, holding one line of collapsed white space that is never empty.

#include <string>

namespace td {

struct NotesBlock {
    /// What a block is: `heading(level)` (1 is the highest), `item` or `text`.
    class Kind {
    public:
        enum class Case { heading, item, text };

        static Kind heading(int level) { return Kind(Case::heading, level); }
        static Kind item() { return Kind(Case::item, 0); }
        static Kind text() { return Kind(Case::text, 0); }

        Case kind() const { return case_; }
        bool isHeading() const { return case_ == Case::heading; }
        /// The heading's level; 0 for the other kinds.
        int level() const { return level_; }

        friend bool operator==(const Kind&, const Kind&) = default;

    private:
        Kind(Case kind, int level) : case_(kind), level_(level) {}
        Case case_;
        int level_;
    };

    Kind kind = Kind::text();
    std::string text;

    friend bool operator==(const NotesBlock&, const NotesBlock&) = default;
};

} // namespace td
