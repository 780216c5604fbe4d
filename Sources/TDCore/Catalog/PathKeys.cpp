/*
 * Stores a pair of key numbers per path number and turns them back into texts on lookup.
 */
#include "TDCore/Catalog/PathKeys.hpp"

namespace td {

void PathKeys::set(std::uint32_t number, std::uint32_t vendor, std::uint32_t productKey) {
    // The index may have numbered more paths since the constructor sized `keys_`.
    if (number >= keys_.size()) {
        keys_.resize(number + 1);
    }
    keys_[number] = {vendor, productKey};
}

const PathKeys::Keys* PathKeys::keysAt(std::string_view path) const {
    const std::uint32_t number = paths_ != nullptr ? paths_->find(path) : TextIndex::absent;
    // A path can be numbered without belonging to an input file; its slot then still holds
    // `absent`.
    if (number >= keys_.size() || keys_[number].vendor == TextIndex::absent) {
        return nullptr;
    }
    return &keys_[number];
}

std::optional<std::string_view> PathKeys::vendor(std::string_view path) const {
    const Keys* keys = keysAt(path);
    return keys != nullptr ? std::optional(names_.text(keys->vendor)) : std::nullopt;
}

std::optional<std::string_view> PathKeys::productKey(std::string_view path) const {
    const Keys* keys = keysAt(path);
    return keys != nullptr ? std::optional(names_.text(keys->productKey)) : std::nullopt;
}

} // namespace td
