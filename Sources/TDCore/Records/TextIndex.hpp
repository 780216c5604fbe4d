#pragma once
// Numbers for texts kept elsewhere (the paths of a scan's records, say), found by text. The table
// is one array of hashes and numbers, probed in place: no allocation per text and no nodes
// scattered over the heap, so numbering tens of thousands of paths stays within the caches. The
// texts must outlive it. `TextIndex` finds texts under canonical equivalence, as `TextMap` finds
// its keys; `ByteTextIndex` finds equal bytes.

#include "TDCore/Records/CanonicalText.hpp"
#include "TDPlatform/Prefetch.hpp"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace td {

template <class Hash, class Equal>
class BasicTextIndex {
public:
    /// What `find` returns for a text that has no number.
    static constexpr std::uint32_t absent = UINT32_MAX;

    BasicTextIndex() = default;
    /// Room for `texts` texts before the table grows.
    explicit BasicTextIndex(std::size_t texts) { reserve(texts); }

    void reserve(std::size_t texts) {
        texts_.reserve(texts);
        const std::size_t slotCount = std::bit_ceil(std::max<std::size_t>(2 * texts, 8));
        if (slotCount > slots_.size()) {
            rehash(slotCount);
        }
    }

    /// The number of the text equal to `text`; a new text gets the next number, and keeps the
    /// spelling it was first given. The second member tells whether the text was new.
    std::pair<std::uint32_t, bool> insert(std::string_view text) { return insert(text, hashOf(text)); }
    /// The same with the text's hash, `hashOf(text)`, worked out beforehand.
    std::pair<std::uint32_t, bool> insert(std::string_view text, std::size_t hash) {
        if (2 * (texts_.size() + 1) > slots_.size()) {
            reserve(2 * texts_.size());
        }
        Slot& entry = slots_[slotOf(text, hash)];
        if (entry.number != absent) {
            return {entry.number, false};
        }
        entry = {tagOf(hash), static_cast<std::uint32_t>(texts_.size())};
        texts_.push_back(text);
        return {entry.number, true};
    }

    /// The number of the text equal to `text`, else `absent`.
    std::uint32_t find(std::string_view text) const {
        return slots_.empty() ? absent : slots_[slotOf(text, Hash{}(text))].number;
    }

    static std::size_t hashOf(std::string_view text) { return Hash{}(text); }

    /// Asks the processor for the slot where a text of hash `hash` is looked for first: a walk that
    /// numbers many texts can ask for the next one's slot before the work on the current one, and
    /// so not wait for it once the table outgrows the caches.
    void prefetch(std::size_t hash) const noexcept {
        if (!slots_.empty()) {
            td::prefetch(&slots_[hash & (slots_.size() - 1)]);
        }
    }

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

    static constexpr std::uint32_t tagOf(std::size_t hash) noexcept {
        return static_cast<std::uint32_t>(hash >> 32U);
    }

    /// The slot that holds the text equal to `text`, else the empty slot where it belongs.
    std::size_t slotOf(std::string_view text, std::size_t hash) const {
        const std::size_t mask = slots_.size() - 1;
        const std::uint32_t tag = tagOf(hash);
        for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
            const Slot& entry = slots_[slot];
            if (entry.number == absent || (entry.tag == tag && Equal{}(texts_[entry.number], text))) {
                return slot;
            }
        }
    }

    void rehash(std::size_t slotCount) {
        slots_.assign(slotCount, Slot{});
        for (std::uint32_t number = 0; number < texts_.size(); ++number) {
            const std::size_t hash = Hash{}(texts_[number]);
            slots_[slotOf(texts_[number], hash)] = {tagOf(hash), number};
        }
    }

    std::vector<std::string_view> texts_;
    /// A power of two in size, never more than half full.
    std::vector<Slot> slots_;
};

using TextIndex = BasicTextIndex<TextHash, TextEqual>;
using ByteTextIndex = BasicTextIndex<std::hash<std::string_view>, std::equal_to<std::string_view>>;

} // namespace td
