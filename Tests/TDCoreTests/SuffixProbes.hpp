#pragma once
// Short random texts made of the pieces that the name rules' suffix scans look at: blanks and line
// breaks of several kinds, parentheses, commas, suffix words, letters whose case folding is
// unusual and bytes that are not UTF-8. The same seed gives the same texts.

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace td::testing {

inline std::vector<std::string> suffixProbes(std::uint32_t seed, std::size_t count) {
    static const std::vector<std::string> pieces{
        " ",    "\t",   "\n",   "\r",   "\r\n",   "\v",  "\u00A0",  "\u2028", "\u0085", "\u3000", ",",
        ".",    "(",    ")",    "_",    "a",      "A",   "c",       "C",      "o",      "m",      "M",
        "s",    "S",    "x",    "X",    "u",      "6",   "4",       "\u017F", "\uFB06", "\u212A", "\u0130",
        "\xFF", "\xC2", "mono", "Mono", "stereo", "sc",  "sc mono", "inc",    "Inc.",   "llc",    "GmbH",
        "ltd.", "co",   "Co.",  "ab",   "AU64",   "x64", "_x64",    "Foo",    "\u00E9"};
    std::mt19937 random(seed);
    std::vector<std::string> out;
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::string text;
        const auto length = random() % 9;
        for (std::size_t piece = 0; piece < length; ++piece) {
            text += pieces[random() % pieces.size()];
        }
        out.push_back(std::move(text));
    }
    return out;
}

} // namespace td::testing
