/*
 * Numbers the makers found in Audio Unit names and picks the most frequent from a tally. Texts
 * that count as equal share one number, and a flag records when their bytes differed.
 */
#include "TDCore/Catalog/MakerNames.hpp"

#include "TDCore/Catalog/VendorResolver.hpp"

#include <algorithm>

namespace td {

void MakerNames::add(std::size_t position, const BundleRecord& record) {
    for (const auto& name : record.auNames) {
        const auto maker = VendorResolver::vendorNameIn(name);
        if (!maker) {
            continue;
        }
        const std::size_t known = numbers_.size();
        const std::uint32_t number = numbers_.add(*maker);
        // The table grew, so the maker is new and needs its own flag; this keeps `spelledAlike_`
        // indexed by maker number.
        if (numbers_.size() > known) {
            spelledAlike_.push_back(false);
        } else if (numbers_.text(number) != *maker) {
            spelledAlike_[number] = true;
        }
        mentions_.push_back({position, number});
    }
}

std::optional<std::size_t> MakerNames::mostFrequent(const Tally& tally) const {
    const std::pair<const std::size_t, std::size_t>* best = nullptr;
    for (const auto& entry : tally) {
        // The tie-break on text keeps the unordered map's iteration order from deciding the
        // result.
        if (best == nullptr || entry.second > best->second ||
            (entry.second == best->second && text::plainLess(text(entry.first), text(best->first)))) {
            best = &entry;
        }
    }
    return best != nullptr ? std::optional(best->first) : std::nullopt;
}

bool MakerNames::hasSpelledAlike(const Tally& tally) const {
    return std::any_of(tally.begin(), tally.end(),
                       [&](const auto& entry) { return isSpelledAlike(entry.first); });
}

} // namespace td
