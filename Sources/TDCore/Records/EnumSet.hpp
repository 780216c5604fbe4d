/*
 * Keeps one bit per case in a 32-bit word, so membership, union and comparison work on whole
 * integers. Only members() consults the RawValues table, and the table's order decides the order
 * of its result.
 */
#pragma once
// A small set of the cases of a closed enumeration with text values; iterates in declaration order.

#include "TDCore/Records/RawValue.hpp"

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace td {

template <HasRawValues E>
class EnumSet {
public:
    constexpr EnumSet() = default;
    constexpr EnumSet(std::initializer_list<E> values) {
        for (const E value : values) {
            insert(value);
        }
    }

    constexpr void insert(E value) noexcept { bits_ |= bit(value); }
    constexpr bool contains(E value) const noexcept { return (bits_ & bit(value)) != 0; }
    constexpr bool empty() const noexcept { return bits_ == 0; }
    constexpr std::size_t size() const noexcept {
        std::size_t count = 0;
        // Each pass clears the lowest set bit: 0b101 becomes 0b100, then 0, which gives 2.
        for (std::uint32_t rest = bits_; rest != 0; rest &= rest - 1) {
            ++count;
        }
        return count;
    }
    constexpr EnumSet united(EnumSet other) const noexcept {
        EnumSet out;
        out.bits_ = bits_ | other.bits_;
        return out;
    }
    /// Whether the set holds a case other than `value`.
    constexpr bool containsOtherThan(E value) const noexcept { return (bits_ & ~bit(value)) != 0; }
    // A case absent from the table is left out here, although size() would count it.
    std::vector<E> members() const {
        std::vector<E> out;
        for (const E value : allCases<E>()) {
            if (contains(value)) {
                out.push_back(value);
            }
        }
        return out;
    }

    friend constexpr bool operator==(EnumSet, EnumSet) = default;

private:
    // The enumerator's number is the shift, so it must lie in 0 to 31; Arch::i386, number 2, gives
    // 0b100.
    static constexpr std::uint32_t bit(E value) noexcept { return 1U << static_cast<unsigned>(value); }
    std::uint32_t bits_ = 0;
};

} // namespace td
