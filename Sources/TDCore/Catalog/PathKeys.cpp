#include "TDCore/Catalog/PathKeys.hpp"

namespace td {

PathKeys::PathKeys(std::size_t files) : paths_(files) {
    vendors_.reserve(files);
    productKeys_.reserve(files);
}

std::uint32_t PathKeys::add(std::string_view path) {
    const auto [number, isNew] = paths_.insert(path);
    if (isNew) {
        vendors_.emplace_back();
        productKeys_.emplace_back();
    }
    return number;
}

void PathKeys::set(std::uint32_t number, std::string vendor, std::string productKey) {
    vendors_[number] = std::move(vendor);
    productKeys_[number] = std::move(productKey);
}

std::optional<std::string_view> PathKeys::vendor(std::string_view path) const {
    const std::uint32_t number = paths_.find(path);
    return number != TextIndex::absent ? std::optional<std::string_view>(vendors_[number]) : std::nullopt;
}

std::optional<std::string_view> PathKeys::productKey(std::string_view path) const {
    const std::uint32_t number = paths_.find(path);
    return number != TextIndex::absent ? std::optional<std::string_view>(productKeys_[number]) : std::nullopt;
}

} // namespace td
