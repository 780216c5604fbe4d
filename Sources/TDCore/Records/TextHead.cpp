/*
 * Packs the first 16 bytes of a text into two integers, so most comparisons need no look at the
 * text itself. The constructor puts the first byte highest, which makes integer order equal
 * unsigned byte order. Both comparisons settle what they can on the heads and read the texts from
 * byte 16 on.
 */
#include "TDCore/Records/TextHead.hpp"

#include <algorithm>

namespace td {

TextHead::TextHead(std::string_view text) noexcept {
    for (std::size_t at = 0; at < size; ++at) {
        auto& word = words_[at / wordSize];
        // "ab" becomes 0x6162000000000000 in the first word; the cast keeps bytes above 0x7F from
        // sign-extending over earlier ones.
        word = (word << 8U) | (at < text.size() ? static_cast<unsigned char>(text[at]) : 0U);
    }
}

std::strong_ordering TextHead::compare(std::string_view a, const TextHead& headOfA, std::string_view b,
                                       const TextHead& headOfB) noexcept {
    if (const auto order = headOfA.words_ <=> headOfB.words_; order != 0) {
        return order;
    }
    // The heads are alike: a text no longer than a head is all head, so it begins the other one.
    if (a.size() <= size || b.size() <= size) {
        // Zero padding gives "a" and "a\0" the same head, so the lengths must decide.
        return a.size() <=> b.size();
    }
    return a.substr(size) <=> b.substr(size);
}

bool TextHead::beginsWith(std::string_view text, const TextHead& headOfText, std::string_view start,
                          const TextHead& headOfStart) noexcept {
    if (text.size() < start.size() || !headOfText.startsAlike(headOfStart, std::min(start.size(), size))) {
        return false;
    }
    return start.size() <= size || text.substr(size, start.size() - size) == start.substr(size);
}

bool TextHead::startsAlike(const TextHead& other, std::size_t count) const noexcept {
    for (std::size_t word = 0; word * wordSize < count; ++word) {
        const std::size_t bytes = std::min(count - word * wordSize, wordSize);
        // For a count of 10 the second word compares 2 bytes and shifts out 48 bits; bytes is at
        // least 1, so the shift stays below 64.
        const auto ignored = static_cast<unsigned>(8 * (wordSize - bytes));
        if ((words_[word] >> ignored) != (other.words_[word] >> ignored)) {
            return false;
        }
    }
    return true;
}

} // namespace td
