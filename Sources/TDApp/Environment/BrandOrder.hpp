#pragma once
// The two orders of the sidebar's brand list: by name, or by plug-in count (largest first, ties by
// name). Names compare as the file manager orders them.

#include "TDCore/Records/RawValue.hpp"
#include "TDPlatform/UnicodeText.hpp"

#include <algorithm>
#include <vector>

namespace td {

enum class BrandOrder { name, pluginCount };

template <>
struct RawValues<BrandOrder> {
    static constexpr RawValueTable<BrandOrder, 2> cases{
        {{BrandOrder::name, "name"}, {BrandOrder::pluginCount, "pluginCount"}}};
};

/// `items` in `order`; `name(item)` gives an item's display name and `count(item)` its plug-in
/// count. Either may be called more than once per item.
template <class Item, class Name, class Count>
std::vector<Item> sorted(BrandOrder order, std::vector<Item> items, Name name, Count count) {
    const text::LocalizedStandardOrder names;
    std::stable_sort(items.begin(), items.end(), [&](const Item& a, const Item& b) {
        if (order == BrandOrder::pluginCount) {
            const auto countA = count(a);
            const auto countB = count(b);
            if (countA != countB) {
                return countB < countA;
            }
        }
        return names(name(a), name(b));
    });
    return items;
}

} // namespace td
