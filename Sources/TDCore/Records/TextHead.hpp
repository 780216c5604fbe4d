#pragma once
// The first bytes of a text packed into numbers that compare as the bytes do: sorting or
// searching many texts kept elsewhere reads those texts only where their first bytes agree.

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace td {

class TextHead {
public:
    static constexpr std::size_t size = 16;

    TextHead() = default;
    explicit TextHead(std::string_view text) noexcept;

    /// The byte order of two texts, given their heads.
    static std::strong_ordering compare(std::string_view a, const TextHead& headOfA, std::string_view b,
                                        const TextHead& headOfB) noexcept;
    /// Whether `text` begins with `start`, given their heads.
    static bool beginsWith(std::string_view text, const TextHead& headOfText, std::string_view start,
                           const TextHead& headOfStart) noexcept;

private:
    static constexpr std::size_t wordSize = sizeof(std::uint64_t);

    /// Whether the first `count` bytes (at most `size`) of the two heads are the same.
    bool startsAlike(const TextHead& other, std::size_t count) const noexcept;

    /// The first bytes, the first one most significant; zeros after the end of a shorter text.
    std::array<std::uint64_t, size / wordSize> words_{};
};

} // namespace td
