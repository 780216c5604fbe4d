#pragma once
// The maker names that the records' Audio Unit names begin with ("Maker: Product"), gathered in
// one walk while each record is at hand. Each maker gets a number; each mention is kept as the
// record's position and the maker's number, so counting the makers of any group of records reads
// this small array instead of the records and their strings.

#include "TDCore/Records/BundleRecord.hpp"
#include "TDCore/Records/TextNumbers.hpp"

#include <cstddef>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace td {

class MakerNames {
public:
    struct Mention {
        std::size_t record;
        std::size_t maker;
    };
    /// Makers by number with the times each is mentioned.
    using Tally = std::unordered_map<std::size_t, std::size_t>;

    /// Notes the makers of the record at `position`; positions grow from one call to the next.
    void add(std::size_t position, const BundleRecord& record);

    /// Every mention, in record order.
    const std::vector<Mention>& mentions() const noexcept { return mentions_; }
    /// The maker's text as first mentioned.
    std::string_view text(std::size_t maker) const {
        return numbers_.text(static_cast<std::uint32_t>(maker));
    }
    /// Whether the maker was also mentioned in other bytes that mean the same text.
    bool isSpelledAlike(std::size_t maker) const { return spelledAlike_[maker]; }

    /// The maker with the highest count; among equal counts the first text in plain order.
    std::optional<std::size_t> mostFrequent(const Tally& tally) const;
    /// Whether some maker of the tally is spelled alike: its text then depends on which
    /// mention came first, and only the records themselves can tell.
    bool hasSpelledAlike(const Tally& tally) const;

private:
    /// The makers' texts, copied as first mentioned.
    TextNumbers numbers_;
    std::vector<bool> spelledAlike_;
    std::vector<Mention> mentions_;
};

} // namespace td
