/*
 * Gives the architectures their raw texts and packs a set of them into one byte, with one bit for
 * each enumerator. Inserting, testing and uniting are plain bit operations, and `members` turns
 * the bits back into a list.
 */
#pragma once
// Executable architectures and a small set of them.

#include "TDCore/RawValue.hpp"

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace td {

// The numeric values serve as bit positions in `ArchSet`, so they must stay within 0 to 7; a bit
// beyond that would be lost in the cast to a byte.
enum class Arch { arm64, x86_64, i386, other };

template <>
struct RawValues<Arch> {
    // The table's size, 4, has to follow the number of enumerators.
    static constexpr RawValueTable<Arch, 4> cases{
        {{Arch::arm64, "arm64"}, {Arch::x86_64, "x86_64"}, {Arch::i386, "i386"}, {Arch::other, "other"}}};
};

/// A set of architectures; iterates in declaration order.
class ArchSet {
public:
    constexpr ArchSet() = default;
    constexpr ArchSet(std::initializer_list<Arch> archs) {
        for (const Arch arch : archs) {
            insert(arch);
        }
    }

    constexpr void insert(Arch arch) noexcept { bits_ = static_cast<std::uint8_t>(bits_ | bit(arch)); }
    constexpr bool contains(Arch arch) const noexcept { return (bits_ & bit(arch)) != 0; }
    constexpr bool empty() const noexcept { return bits_ == 0; }
    constexpr ArchSet united(ArchSet other) const noexcept {
        ArchSet out;
        out.bits_ = static_cast<std::uint8_t>(bits_ | other.bits_);
        return out;
    }
    std::vector<Arch> members() const {
        std::vector<Arch> out;
        for (const Arch arch : allCases<Arch>()) {
            if (contains(arch)) {
                out.push_back(arch);
            }
        }
        return out;
    }

    friend constexpr bool operator==(ArchSet, ArchSet) = default;

private:
    // arm64 is value 0 and gives 1, i386 is value 2 and gives 4, so a set of both holds 5.
    static constexpr std::uint8_t bit(Arch arch) noexcept {
        return static_cast<std::uint8_t>(1U << static_cast<unsigned>(arch));
    }
    std::uint8_t bits_ = 0;
};

} // namespace td
