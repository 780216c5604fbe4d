#pragma once
// The generator's source of choices: a small deterministic random sequence (SplitMix64), so that
// a seed and a size always give the same sample tree on every platform and library.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace td {

class SampleRandom {
public:
    explicit SampleRandom(std::uint64_t seed) noexcept : state_(seed) {}

    std::uint64_t next() noexcept {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30U)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27U)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31U);
    }
    /// A number in [0, bound); 0 when the bound is 0.
    std::size_t below(std::size_t bound) noexcept {
        return bound == 0 ? 0 : static_cast<std::size_t>(next() % bound);
    }
    /// A number in [low, high].
    std::size_t between(std::size_t low, std::size_t high) noexcept { return low + below(high - low + 1); }
    /// True with the given chance in percent.
    bool percent(unsigned chance) noexcept { return below(100) < chance; }
    template <class T>
    const T& pick(const std::vector<T>& items) noexcept {
        return items[below(items.size())];
    }

private:
    std::uint64_t state_;
};

} // namespace td
