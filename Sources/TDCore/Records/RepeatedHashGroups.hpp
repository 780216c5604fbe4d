#pragma once
// Groups of two or more equal items among many items that are mostly unique. A table of two-bit
// counters, a few bytes per item, sets aside every item whose hash no other item's shares in two
// sequential passes over the hashes; only the few items left are grouped and compared.

#include "TDCore/Records/HashGroups.hpp"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace td {

/// The groups of `HashGroups::of(hashes, equal, 2)`, in the same order: the items of each in
/// ascending order, the groups ordered by their first items. `hashes[i]` is the hash of item i:
/// equal items must have equal hashes. `equal` is only asked about items whose hashes are equal.
template <class Equal>
HashGroups repeatedHashGroups(const std::vector<std::uint32_t>& hashes, Equal equal) {
    // Eight to sixteen slots per item keep the items that share a slot by chance few.
    const unsigned bits = static_cast<unsigned>(std::bit_width(hashes.size())) + 3U;
    const auto slotOf = [bits](std::uint32_t hash) {
        constexpr std::uint64_t mix = 0x9E3779B97F4A7C15ULL;
        return static_cast<std::size_t>((hash * mix) >> (64U - bits));
    };
    // Per slot: 0 for no item, 1 for one, 2 for more.
    constexpr std::size_t slotsPerWord = 32;
    std::vector<std::uint64_t> counts(((std::size_t{1} << bits) + slotsPerWord - 1) / slotsPerWord);
    const auto countAt = [&](std::size_t slot) {
        return (counts[slot / slotsPerWord] >> (2U * (slot % slotsPerWord))) & 3U;
    };
    for (const std::uint32_t hash : hashes) {
        const std::size_t slot = slotOf(hash);
        if (countAt(slot) < 2) {
            counts[slot / slotsPerWord] += std::uint64_t{1} << (2U * (slot % slotsPerWord));
        }
    }

    std::vector<std::size_t> shared;
    std::vector<std::size_t> sharedHashes;
    for (std::size_t item = 0; item < hashes.size(); ++item) {
        if (countAt(slotOf(hashes[item])) == 2) {
            shared.push_back(item);
            sharedHashes.push_back(hashes[item]);
        }
    }
    HashGroups groups = HashGroups::of(
        sharedHashes, [&](std::size_t a, std::size_t b) { return equal(shared[a], shared[b]); }, 2);
    for (std::size_t& item : groups.items) {
        item = shared[item];
    }
    return groups;
}

} // namespace td
