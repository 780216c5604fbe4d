#pragma once
// Hash maps and sets keyed by text under canonical equivalence: a key written with a
// precomposed letter finds the entry stored with the decomposed form, as text equality
// requires everywhere in the system. Keys keep the text they were first stored with.

#include "TDPlatform/UnicodeText.hpp"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace td {

struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const {
        const std::hash<std::string_view> hash;
        return text::isASCII(key) ? hash(key) : hash(text::composed(key));
    }
};

struct TextEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return text::equal(a, b); }
};

template <class Value>
using TextMap = std::unordered_map<std::string, Value, TextHash, TextEqual>;
using TextSet = std::unordered_set<std::string, TextHash, TextEqual>;
/// The same keyed by text kept elsewhere (the paths of a scan's records, say), which must outlive
/// the map: no key is copied.
template <class Value>
using TextViewMap = std::unordered_map<std::string_view, Value, TextHash, TextEqual>;

} // namespace td
