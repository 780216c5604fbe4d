/*
 * Prepares the search text once, as a trimmed form and as a list of words, and then tests rows
 * against the words alone. Both forms are built from whole characters as the text library divides
 * them, not from bytes.
 */
#include "TDApp/Environment/SearchQuery.hpp"

#include "TDPlatform/CharacterProperties.hpp"
#include "TDPlatform/UnicodeText.hpp"

#include <algorithm>

namespace td {
namespace {

std::vector<std::string> splitAtWhitespace(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    for (const auto character : text::characters(text)) {
        if (text::isWhitespace(character)) {
            if (!word.empty()) {
                words.push_back(std::move(word));
                // A moved-from string has an unspecified value, so it is cleared before the next
                // word is collected.
                word.clear();
            }
        } else {
            word += character;
        }
    }
    // The last word has no white space after it to store it.
    if (!word.empty()) {
        words.push_back(std::move(word));
    }
    return words;
}

std::string joined(const std::vector<std::string_view>& pieces) {
    std::string out;
    for (const auto piece : pieces) {
        out += piece;
    }
    return out;
}

/// `text` without white space and line breaks at either end.
std::string trimmed(std::string_view text) {
    const auto characters = text::characters(text);
    auto first = std::find_if_not(characters.begin(), characters.end(),
                                  [](std::string_view c) { return text::isWhitespace(c); });
    // The base of the reverse iterator points one past the last character to keep.
    auto last = std::find_if_not(characters.rbegin(), characters.rend(), [](std::string_view c) {
                    return text::isWhitespace(c);
                }).base();
    // For text of white space only, first is at the end and last at the beginning, so the range
    // would be reversed.
    if (first >= last) {
        return {};
    }
    return joined(std::vector<std::string_view>(first, last));
}

} // namespace

SearchQuery::SearchQuery(std::string_view text) : text_(trimmed(text)), words_(splitAtWhitespace(text)) {}

bool SearchQuery::matches(const std::vector<std::string>& texts) const {
    // Different words may be found in different texts of the row. Without words the test holds for
    // every row.
    return std::all_of(words_.begin(), words_.end(), [&](const std::string& word) {
        return std::any_of(texts.begin(), texts.end(),
                           [&](const std::string& text) { return search_.contains(text, word); });
    });
}

} // namespace td
