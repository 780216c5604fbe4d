/*
 * Gives each distinct text a number and keeps its own copy of the bytes in one shared buffer. A
 * slot holds the number plus one, so zero marks it empty. Adding and finding share one linear
 * probe, which compares full hashes before texts.
 */
#include "TDCore/Records/TextNumbers.hpp"

#include "TDCore/Records/CanonicalText.hpp"
#include "TDPlatform/UnicodeText.hpp"

#include <bit>

namespace td {
namespace {

constexpr std::size_t smallestTable = 16;

/// The first slot to look at: the top bits of the mixed hash, so that similar hashes spread out.
std::size_t homeSlot(std::size_t hash, std::size_t slots) noexcept {
    constexpr std::uint64_t mix = 0x9E3779B97F4A7C15ULL;
    const auto bits = static_cast<unsigned>(std::countr_zero(slots));
    // With 16 slots the shift is 60, which leaves 0 to 15. The slot count must be a power of two
    // above 1, as shifting by 64 is undefined.
    return static_cast<std::size_t>((static_cast<std::uint64_t>(hash) * mix) >> (64U - bits));
}

} // namespace

std::size_t TextNumbers::add(std::string_view text) {
    // The ninth text finds 16 slots too few (18 > 16) and doubles them.
    if (2 * (texts_.size() + 1) > slots_.size()) {
        grow();
    }
    const std::size_t hash = TextHash{}(text);
    const std::size_t slot = slotOf(text, hash);
    if (slots_[slot] != 0) {
        return slots_[slot] - 1;
    }
    // The start is read before the append; being an offset, it survives the buffer moving.
    texts_.push_back({hash, buffer_.size(), text.size()});
    buffer_.append(text);
    slots_[slot] = texts_.size();
    return texts_.size() - 1;
}

std::size_t TextNumbers::find(std::string_view text) const {
    if (texts_.empty()) {
        return none;
    }
    const std::size_t slot = slotOf(text, TextHash{}(text));
    return slots_[slot] == 0 ? none : slots_[slot] - 1;
}

std::size_t TextNumbers::slotOf(std::string_view text, std::size_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = homeSlot(hash, slots_.size());; slot = (slot + 1) & mask) {
        if (slots_[slot] == 0) {
            return slot;
        }
        const Text& stored = texts_[slots_[slot] - 1];
        if (stored.hash == hash && text::equal(textOf(stored), text)) {
            return slot;
        }
    }
}

void TextNumbers::grow() {
    slots_.assign(slots_.empty() ? smallestTable : 2 * slots_.size(), 0);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t number = 0; number < texts_.size(); ++number) {
        std::size_t slot = homeSlot(texts_[number].hash, slots_.size());
        // Stored texts are already distinct, so any empty slot will do and no text is compared.
        while (slots_[slot] != 0) {
            slot = (slot + 1) & mask;
        }
        slots_[slot] = number + 1;
    }
}

} // namespace td
