#pragma once
// Numbers for distinct texts, in one flat table: a copy of every text in one buffer and an
// open-addressed array of numbers. Finding a text reads the text, a slot or two and the copy it
// is compared with, never a node or a string of its own, so a text met again is compared with a
// copy that lies next to the texts that came just before it. `TextNumbers` tells texts apart
// under canonical equivalence, as `TextMap` does its keys; `ByteTextNumbers` by their bytes.

#include "TDCore/Records/CanonicalText.hpp"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace td {

template <class Hash, class Equal>
class BasicTextNumbers {
public:
    /// What `find` returns for a text that has no number.
    static constexpr std::uint32_t none = UINT32_MAX;

    BasicTextNumbers() = default;
    /// Room for `texts` texts before the table grows.
    explicit BasicTextNumbers(std::size_t texts) {
        texts_.reserve(texts);
        slots_.assign(std::bit_ceil(std::max<std::size_t>(2 * texts, smallestTable)), 0);
    }

    /// The number of `text`: that of an equal text added before, else the next one (0, 1, 2...).
    /// The table keeps the spelling it was first given.
    std::uint32_t add(std::string_view text) {
        if (2 * (texts_.size() + 1) > slots_.size()) {
            grow();
        }
        const std::size_t hash = Hash{}(text);
        const std::size_t slot = slotOf(text, hash);
        if (slots_[slot] != 0) {
            return slots_[slot] - 1;
        }
        texts_.push_back(
            {hash, static_cast<std::uint32_t>(buffer_.size()), static_cast<std::uint32_t>(text.size())});
        buffer_.append(text);
        slots_[slot] = static_cast<std::uint32_t>(texts_.size());
        return slots_[slot] - 1;
    }

    /// The number of a text equal to `text`, or `none`.
    std::uint32_t find(std::string_view text) const {
        if (texts_.empty()) {
            return none;
        }
        const std::uint32_t entry = slots_[slotOf(text, Hash{}(text))];
        return entry == 0 ? none : entry - 1;
    }

    /// The text numbered `number`, as it was first given.
    std::string_view text(std::uint32_t number) const noexcept { return textOf(texts_[number]); }
    std::size_t size() const noexcept { return texts_.size(); }

private:
    static constexpr std::size_t smallestTable = 16;

    struct Text {
        std::size_t hash;
        std::uint32_t start;
        std::uint32_t length;
    };

    std::string_view textOf(const Text& text) const noexcept {
        return {buffer_.data() + text.start, text.length};
    }

    /// The first slot to look at: the top bits of the mixed hash, so that similar hashes spread.
    static std::size_t homeSlot(std::size_t hash, std::size_t slotCount) noexcept {
        constexpr std::uint64_t mix = 0x9E3779B97F4A7C15ULL;
        const auto bits = static_cast<unsigned>(std::countr_zero(slotCount));
        return static_cast<std::size_t>((static_cast<std::uint64_t>(hash) * mix) >> (64U - bits));
    }

    /// The slot that holds the number of `text`, or the empty slot where it would go.
    std::size_t slotOf(std::string_view text, std::size_t hash) const {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t slot = homeSlot(hash, slots_.size());; slot = (slot + 1) & mask) {
            if (slots_[slot] == 0) {
                return slot;
            }
            const Text& stored = texts_[slots_[slot] - 1];
            if (stored.hash == hash && Equal{}(textOf(stored), text)) {
                return slot;
            }
        }
    }

    void grow() {
        slots_.assign(slots_.empty() ? smallestTable : 2 * slots_.size(), 0);
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t number = 0; number < texts_.size(); ++number) {
            std::size_t slot = homeSlot(texts_[number].hash, slots_.size());
            while (slots_[slot] != 0) {
                slot = (slot + 1) & mask;
            }
            slots_[slot] = static_cast<std::uint32_t>(number + 1);
        }
    }

    std::string buffer_;
    std::vector<Text> texts_;
    /// Each slot holds a text's number + 1, or 0 while empty; at most half of them are filled.
    std::vector<std::uint32_t> slots_;
};

using TextNumbers = BasicTextNumbers<TextHash, TextEqual>;
using ByteTextNumbers = BasicTextNumbers<std::hash<std::string_view>, std::equal_to<std::string_view>>;

} // namespace td
