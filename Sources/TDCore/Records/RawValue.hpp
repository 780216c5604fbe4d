#pragma once
// Closed enumerations with stored text values. An enumeration opts in by specialising
// `RawValues<E>` with its cases in declaration order; the helpers below then give its text
// value, exact parsing and all cases.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

namespace td {

template <class E>
struct RawValues;

template <class E>
concept HasRawValues = requires {
    RawValues<E>::cases;
};

template <HasRawValues E>
constexpr std::string_view rawValue(E value) noexcept {
    for (const auto& [entry, text] : RawValues<E>::cases) {
        if (entry == value) {
            return text;
        }
    }
    return {};
}

/// Exact, case-sensitive parsing of a text value.
template <HasRawValues E>
constexpr std::optional<E> fromRawValue(std::string_view text) noexcept {
    for (const auto& [entry, entryText] : RawValues<E>::cases) {
        if (entryText == text) {
            return entry;
        }
    }
    return std::nullopt;
}

template <HasRawValues E>
constexpr auto allCases() noexcept {
    constexpr auto& cases = RawValues<E>::cases;
    std::array<E, cases.size()> out{};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        out[i] = cases[i].first;
    }
    return out;
}

template <class E, std::size_t N>
using RawValueTable = std::array<std::pair<E, std::string_view>, N>;

} // namespace td
