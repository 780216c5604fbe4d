#pragma once
// The vendor keys and product keys met while building a catalog, each text stored once and
// numbered, so the catalog's passes compare and hash small numbers instead of reading strings
// spread over the heap. Equal means equal bytes, as the keys compare.

#include "TDCore/Records/TextNumbers.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace td {

class KeyNames {
public:
    /// The number of the text, storing it when it is new.
    std::uint32_t number(std::string_view text) { return numbers_.add(text); }
    /// The number of the text; `ByteTextNumbers::none` when it was never stored.
    std::uint32_t find(std::string_view text) const { return numbers_.find(text); }
    std::string_view text(std::uint32_t number) const noexcept { return numbers_.text(number); }
    std::size_t size() const noexcept { return numbers_.size(); }

private:
    ByteTextNumbers numbers_;
};

} // namespace td
