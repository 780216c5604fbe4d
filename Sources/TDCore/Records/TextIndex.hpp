#pragma once
// Numbers for texts kept elsewhere (the paths of a scan's records, say), found by text under
// canonical equivalence as `TextMap` finds its keys. The table is one array of hashes and
// numbers, probed in place: no allocation per text and no nodes scattered over the heap, so
// numbering tens of thousands of paths stays within the caches. The texts must outlive it.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace td {

class TextIndex {
public:
    /// What `find` returns for a text that has no number.
    static constexpr std::uint32_t absent = UINT32_MAX;

    TextIndex() = default;
    /// Room for `texts` texts before the table grows.
    explicit TextIndex(std::size_t texts) { reserve(texts); }

    void reserve(std::size_t texts);
    /// The number of the text equal to `text`; a new text gets the next number, and keeps the
    /// spelling it was first given. The second member tells whether the text was new.
    std::pair<std::uint32_t, bool> insert(std::string_view text);
    /// The number of the text equal to `text`, else `absent`.
    std::uint32_t find(std::string_view text) const;

    /// How many texts have a number: they are numbered 0 to size() - 1 in the order they came.
    std::size_t size() const noexcept { return texts_.size(); }
    /// The text as it was first given.
    std::string_view text(std::uint32_t number) const noexcept { return texts_[number]; }

private:
    struct Slot {
        /// The hash's upper half: most texts that are not equal differ in it.
        std::uint32_t tag = 0;
        std::uint32_t number = absent;
    };

    static std::size_t hash(std::string_view text);
    /// The slot that holds the text equal to `text`, else the empty slot where it belongs.
    std::size_t slotOf(std::string_view text, std::size_t hash) const;
    void rehash(std::size_t slots);

    std::vector<std::string_view> texts_;
    /// A power of two in size, never more than half full.
    std::vector<Slot> slots_;
};

} // namespace td
