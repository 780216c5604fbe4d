#pragma once
// Numbers for distinct texts under canonical equivalence, in one flat table: a copy of every
// text in one buffer and an open-addressed array of numbers. Finding a text reads the text, a
// slot or two and the copy it is compared with, never a node of its own.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace td {

class TextNumbers {
public:
    static constexpr std::size_t none = SIZE_MAX;

    /// The number of `text`: that of a canonically equal text added before, else the next one
    /// (0, 1, 2...). The table keeps the spelling it was first given.
    std::size_t add(std::string_view text);
    /// The number of a text canonically equal to `text`, or `none`.
    std::size_t find(std::string_view text) const;
    std::size_t size() const noexcept { return texts_.size(); }

private:
    struct Text {
        std::size_t hash;
        std::size_t start;
        std::size_t length;
    };

    std::string_view textOf(const Text& text) const noexcept {
        return {buffer_.data() + text.start, text.length};
    }
    /// The slot that holds the number of `text`, or the empty slot where it would go.
    std::size_t slotOf(std::string_view text, std::size_t hash) const;
    void grow();

    std::string buffer_;
    std::vector<Text> texts_;
    /// Each slot holds a text's number + 1, or 0 while empty; at most half of them are filled.
    std::vector<std::size_t> slots_;
};

} // namespace td
