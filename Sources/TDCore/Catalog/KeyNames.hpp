#pragma once
// The vendor keys and product keys met while building a catalog, each text stored once and
// numbered, so the catalog's passes compare and hash small numbers instead of reading strings
// spread over the heap. Equal means equal bytes, as the keys compare.

#include "TDCore/Records/TextNumbers.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace td {

class KeyNames {
public:
    /// The number of the text, storing it when it is new.
    std::uint32_t number(std::string_view text) { return numbers_.add(text); }
    /// The number of the text; `ByteTextNumbers::none` when it was never stored.
    std::uint32_t find(std::string_view text) const { return numbers_.find(text); }
    std::string_view text(std::uint32_t number) const noexcept { return numbers_.text(number); }
    std::size_t size() const noexcept { return numbers_.size(); }

    /// The texts by number.
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        out.reserve(numbers_.size());
        for (std::uint32_t number = 0; number < numbers_.size(); ++number) {
            out.emplace_back(numbers_.text(number));
        }
        return out;
    }

private:
    ByteTextNumbers numbers_;
};

} // namespace td
