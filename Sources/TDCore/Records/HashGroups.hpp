#pragma once
// Groups of equal items among many, found by spreading the items' hashes over an array of buckets
// (a counting sort) rather than by filling a hash table: every step runs over contiguous arrays
// in time linear in the number of items, and only items with equal hashes are compared.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace td {

/// Items numbered 0..n-1 in groups, laid out one group after another: the items of group g are
/// `items[starts[g]]` to `items[starts[g + 1] - 1]`, in ascending order, and the groups are
/// ordered by their first items.
struct HashGroups {
    std::vector<std::size_t> items;
    std::vector<std::size_t> starts{0};

    std::size_t size() const noexcept { return starts.size() - 1; }
    std::size_t groupSize(std::size_t group) const noexcept { return starts[group + 1] - starts[group]; }
    auto begin(std::size_t group) const noexcept {
        return items.begin() + static_cast<std::ptrdiff_t>(starts[group]);
    }
    auto end(std::size_t group) const noexcept {
        return items.begin() + static_cast<std::ptrdiff_t>(starts[group + 1]);
    }

    /// The groups of items that `equal(a, b)` holds equal, of `minimumSize` items or more.
    /// `hashes[i]` is the hash of item i: equal items must have equal hashes.
    template <class Equal>
    static HashGroups of(const std::vector<std::size_t>& hashes, Equal equal, std::size_t minimumSize = 1) {
        const std::size_t count = hashes.size();
        const auto bucketed = inBuckets(hashes);

        // Each item's class of equal items; the classes of a bucket are told apart by comparing
        // with each class's first item.
        constexpr std::size_t none = SIZE_MAX;
        std::vector<std::size_t> classOf(count);
        std::vector<std::size_t> classSizes;
        std::vector<std::size_t> firsts; // of the classes of the current bucket
        for (std::size_t bucket = 0; bucket + 1 < bucketed.starts.size(); ++bucket) {
            const std::size_t firstClass = classSizes.size();
            firsts.clear();
            for (std::size_t slot = bucketed.starts[bucket]; slot < bucketed.starts[bucket + 1]; ++slot) {
                const std::size_t item = bucketed.items[slot];
                std::size_t found = none;
                for (std::size_t c = 0; c < firsts.size() && found == none; ++c) {
                    if (hashes[firsts[c]] == hashes[item] && equal(firsts[c], item)) {
                        found = firstClass + c;
                    }
                }
                if (found == none) {
                    found = classSizes.size();
                    classSizes.push_back(0);
                    firsts.push_back(item);
                }
                classOf[item] = found;
                ++classSizes[found];
            }
        }

        // The classes large enough become groups, numbered in the order of their first items.
        std::vector<std::size_t> groupOf(classSizes.size(), none);
        HashGroups out;
        for (std::size_t item = 0; item < count; ++item) {
            const std::size_t c = classOf[item];
            if (classSizes[c] >= minimumSize && groupOf[c] == none) {
                groupOf[c] = out.size();
                out.starts.push_back(out.starts.back() + classSizes[c]);
            }
        }
        std::vector<std::size_t> filled(out.starts.begin(), out.starts.end() - 1);
        out.items.resize(out.starts.back());
        for (std::size_t item = 0; item < count; ++item) {
            if (const std::size_t group = groupOf[classOf[item]]; group != none) {
                out.items[filled[group]++] = item;
            }
        }
        return out;
    }

    /// Items 0..count-1 grouped by a small number, `keyOf(item)` below `keys`, as a counting sort
    /// spreads them: group k holds the items whose number is k (possibly none), in ascending order.
    template <class KeyOf>
    static HashGroups byKey(std::size_t keys, std::size_t count, KeyOf keyOf) {
        HashGroups out;
        out.starts.assign(keys + 1, 0);
        for (std::size_t item = 0; item < count; ++item) {
            ++out.starts[keyOf(item) + 1];
        }
        for (std::size_t key = 1; key < out.starts.size(); ++key) {
            out.starts[key] += out.starts[key - 1];
        }
        std::vector<std::size_t> filled(out.starts.begin(), out.starts.end() - 1);
        out.items.resize(count);
        for (std::size_t item = 0; item < count; ++item) {
            out.items[filled[keyOf(item)]++] = item;
        }
        return out;
    }

private:
    /// The items spread over about as many buckets as there are items, by the top bits of their
    /// mixed hashes, in ascending order within each bucket.
    static HashGroups inBuckets(const std::vector<std::size_t>& hashes) {
        const unsigned bits = static_cast<unsigned>(std::bit_width(hashes.size()));
        const auto bucketOf = [&](std::size_t item) -> std::size_t {
            constexpr std::uint64_t mix = 0x9E3779B97F4A7C15ULL;
            return bits == 0 ? 0
                             : static_cast<std::size_t>((static_cast<std::uint64_t>(hashes[item]) * mix) >>
                                                        (64U - bits));
        };
        return byKey(std::size_t{1} << bits, hashes.size(), bucketOf);
    }
};

} // namespace td
