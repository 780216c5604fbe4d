#pragma once
// The vendor keys and product keys met while building a catalog, each text stored once and
// numbered, so the catalog's passes compare and hash small numbers instead of reading strings
// spread over the heap. Equal means equal bytes, as the keys compare.

#include "TDCore/Records/TextIndex.hpp"

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace td {

class KeyNames {
public:
    KeyNames() = default;
    // The index refers to the stored texts: a copy would refer to the original's.
    KeyNames(const KeyNames&) = delete;
    KeyNames& operator=(const KeyNames&) = delete;
    KeyNames(KeyNames&&) = default;
    KeyNames& operator=(KeyNames&&) = default;

    /// The number of the text, storing it when it is new.
    std::uint32_t number(std::string_view text) {
        const std::uint32_t found = index_.find(text);
        if (found != ByteTextIndex::absent) {
            return found;
        }
        index_.insert(texts_.emplace_back(text));
        return static_cast<std::uint32_t>(texts_.size() - 1);
    }
    /// The number of the text; `ByteTextIndex::absent` when it was never stored.
    std::uint32_t find(std::string_view text) const { return index_.find(text); }
    const std::string& text(std::uint32_t number) const { return texts_[number]; }
    std::size_t size() const noexcept { return texts_.size(); }

    /// The texts by number; the names are left empty.
    std::vector<std::string> release() && {
        std::vector<std::string> out(std::make_move_iterator(texts_.begin()),
                                     std::make_move_iterator(texts_.end()));
        texts_.clear();
        index_ = ByteTextIndex();
        return out;
    }

private:
    /// A deque never moves what it holds, so the index's views stay valid as it grows.
    std::deque<std::string> texts_;
    ByteTextIndex index_;
};

} // namespace td
