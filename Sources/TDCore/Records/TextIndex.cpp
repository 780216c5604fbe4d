/*
 * Numbers texts in order of arrival through an open-addressed table with linear probing. The low
 * bits of a hash choose the first slot, and its upper half is kept as a tag that spares most text
 * comparisons. Insertion grows the table before probing, so at least half the slots stay empty.
 */
#include "TDCore/Records/TextIndex.hpp"

#include "TDCore/Records/CanonicalText.hpp"

#include <bit>

namespace td {
namespace {

constexpr std::uint32_t tagOf(std::size_t hash) noexcept {
    return static_cast<std::uint32_t>(hash >> 32U);
}

} // namespace

std::size_t TextIndex::hash(std::string_view text) {
    return TextHash{}(text);
}

void TextIndex::reserve(std::size_t texts) {
    texts_.reserve(texts);
    // Room for 5 texts means 10 slots, rounded up to 16; slotOf needs a power of two for its mask.
    const std::size_t slots = std::bit_ceil(std::max<std::size_t>(2 * texts, 8));
    if (slots > slots_.size()) {
        rehash(slots);
    }
}

std::size_t TextIndex::slotOf(std::string_view text, std::size_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    const std::uint32_t tag = tagOf(hash);
    // An empty slot ends the search, so the table must have slots and never be full.
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const Slot& entry = slots_[slot];
        if (entry.number == absent || (entry.tag == tag && text::equal(texts_[entry.number], text))) {
            return slot;
        }
    }
}

void TextIndex::rehash(std::size_t slots) {
    slots_.assign(slots, Slot{});
    for (std::uint32_t number = 0; number < texts_.size(); ++number) {
        // The slot keeps half of the hash, so the whole is computed again to place the text.
        const std::size_t textHash = hash(texts_[number]);
        slots_[slotOf(texts_[number], textHash)] = {tagOf(textHash), number};
    }
}

std::pair<std::uint32_t, bool> TextIndex::insert(std::string_view text) {
    if (2 * (texts_.size() + 1) > slots_.size()) {
        reserve(std::max<std::size_t>(2 * texts_.size(), 8));
    }
    const std::size_t textHash = hash(text);
    // Taken after any growth, since rehashing replaces the slots.
    Slot& entry = slots_[slotOf(text, textHash)];
    if (entry.number != absent) {
        return {entry.number, false};
    }
    entry = {tagOf(textHash), static_cast<std::uint32_t>(texts_.size())};
    texts_.push_back(text);
    return {entry.number, true};
}

std::uint32_t TextIndex::find(std::string_view text) const {
    return slots_.empty() ? absent : slots_[slotOf(text, hash(text))].number;
}

} // namespace td
