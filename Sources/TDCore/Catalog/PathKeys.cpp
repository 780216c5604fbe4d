#include "TDCore/Catalog/PathKeys.hpp"

namespace td {

PathKeys::PathKeys(std::size_t files) : paths_(files) {
    keys_.reserve(files);
}

std::uint32_t PathKeys::add(std::string_view path) {
    return add(path, TextIndex::hashOf(path));
}

std::uint32_t PathKeys::add(std::string_view path, std::size_t hash) {
    const auto [number, isNew] = paths_.insert(path, hash);
    if (isNew) {
        keys_.emplace_back();
    }
    return number;
}

void PathKeys::set(std::uint32_t number, std::uint32_t vendor, std::uint32_t productKey) {
    keys_[number] = {vendor, productKey};
}

std::optional<std::string_view> PathKeys::vendor(std::string_view path) const {
    const std::uint32_t number = paths_.find(path);
    return number != TextIndex::absent ? std::optional<std::string_view>(texts_[keys_[number].vendor])
                                       : std::nullopt;
}

std::optional<std::string_view> PathKeys::productKey(std::string_view path) const {
    const std::uint32_t number = paths_.find(path);
    return number != TextIndex::absent ? std::optional<std::string_view>(texts_[keys_[number].productKey])
                                       : std::nullopt;
}

} // namespace td
