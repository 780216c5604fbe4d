#pragma once
// Combining hash values of a value's fields, in field order.

#include <cstddef>
#include <functional>

namespace td {

class HashMix {
public:
    template <class T>
    HashMix& add(const T& value) {
        return addHash(std::hash<T>{}(value));
    }
    HashMix& addHash(std::size_t hash) {
        seed_ ^= hash + 0x9e3779b97f4a7c15ULL + (seed_ << 6U) + (seed_ >> 2U);
        return *this;
    }
    std::size_t value() const noexcept { return seed_; }

private:
    std::size_t seed_ = 0;
};

} // namespace td
