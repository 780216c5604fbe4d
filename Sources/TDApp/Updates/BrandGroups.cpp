/*
 * Buckets product rows by vendor key in one pass, sorts each bucket by product name, then orders
 * the buckets by display name. The work is done on copies, so the caller's rows stay untouched.
 */
#include "TDApp/Updates/BrandGroups.hpp"

#include <algorithm>
#include <unordered_map>

namespace td::BrandGroups {

std::vector<Group> make(const std::vector<ProductUpdate>& rows,
                        const std::function<std::string(const std::string&)>& brandName,
                        const text::LocalizedStandardOrder& order) {
    std::vector<Group> groups;
    std::unordered_map<std::string, std::size_t> index;
    for (const auto& row : rows) {
        // The candidate index counts only for a new key; a known key keeps its own. Vendors a, b,
        // a give 0, 1, 0.
        const auto [at, inserted] = index.try_emplace(row.vendorKey, groups.size());
        if (inserted) {
            groups.push_back(Group{row.vendorKey, {}});
        }
        groups[at->second].rows.push_back(row);
    }
    for (auto& group : groups) {
        std::stable_sort(
            group.rows.begin(), group.rows.end(),
            [&](const ProductUpdate& a, const ProductUpdate& b) { return order(a.name, b.name); });
    }
    std::vector<std::pair<std::string, Group>> named;
    named.reserve(groups.size());
    for (auto& group : groups) {
        named.emplace_back(brandName(group.vendor), std::move(group));
    }
    // Names were looked up once per group above; groups with equal names keep the order in which
    // their vendors first appeared.
    std::stable_sort(named.begin(), named.end(),
                     [&](const auto& a, const auto& b) { return order(a.first, b.first); });
    std::vector<Group> sorted;
    sorted.reserve(named.size());
    for (auto& entry : named) {
        sorted.push_back(std::move(entry.second));
    }
    return sorted;
}

} // namespace td::BrandGroups
