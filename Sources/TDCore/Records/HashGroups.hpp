#pragma once
// Groups of equal items among many, found by sorting the items' hashes rather than by filling a
// hash table: the work runs over contiguous arrays, and only items with equal hashes are compared.

#include <algorithm>
#include <cstddef>
#include <utility>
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
        std::vector<std::pair<std::size_t, std::size_t>> byHash; // (hash, item)
        byHash.reserve(hashes.size());
        for (std::size_t item = 0; item < hashes.size(); ++item) {
            byHash.emplace_back(hashes[item], item);
        }
        std::sort(byHash.begin(), byHash.end());

        // Each group as (first item, where its items start in `found`).
        std::vector<std::pair<std::size_t, std::size_t>> groups;
        std::vector<std::size_t> found;
        found.reserve(hashes.size());
        std::vector<std::size_t> rest;
        for (auto run = byHash.begin(); run != byHash.end();) {
            auto last = run + 1;
            while (last != byHash.end() && last->first == run->first) {
                ++last;
            }
            rest.clear();
            for (auto entry = run; entry != last; ++entry) {
                rest.push_back(entry->second);
            }
            run = last;
            // The run holds one group, except where different items share a hash.
            while (rest.size() >= minimumSize && !rest.empty()) {
                const std::size_t first = rest.front();
                const std::size_t start = found.size();
                std::size_t kept = 0;
                for (const std::size_t item : rest) {
                    if (item == first || equal(first, item)) {
                        found.push_back(item);
                    } else {
                        rest[kept++] = item;
                    }
                }
                rest.resize(kept);
                if (found.size() - start < minimumSize) {
                    found.resize(start);
                } else {
                    groups.emplace_back(first, start);
                }
            }
        }

        std::vector<std::size_t> ends(groups.size());
        std::vector<std::size_t> order(groups.size());
        for (std::size_t g = 0; g < groups.size(); ++g) {
            ends[g] = g + 1 < groups.size() ? groups[g + 1].second : found.size();
            order[g] = g;
        }
        std::sort(order.begin(), order.end(),
                  [&](std::size_t a, std::size_t b) { return groups[a].first < groups[b].first; });
        HashGroups out;
        out.items.reserve(found.size());
        out.starts.reserve(groups.size() + 1);
        for (const std::size_t g : order) {
            out.items.insert(out.items.end(), found.begin() + static_cast<std::ptrdiff_t>(groups[g].second),
                             found.begin() + static_cast<std::ptrdiff_t>(ends[g]));
            out.starts.push_back(out.items.size());
        }
        return out;
    }
};

} // namespace td
