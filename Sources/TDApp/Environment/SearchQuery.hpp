#pragma once
// The search field's text split into words, and the rule by which a row matches: every word is
// contained in at least one of the row's texts, letter case and accents aside.

#include "TDPlatform/LocalizedSearch.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace td {

class SearchQuery {
public:
    /// `text` trimmed of white space and line breaks; the words split at white space of every kind.
    explicit SearchQuery(std::string_view text = {});

    const std::string& text() const noexcept { return text_; }
    const std::vector<std::string>& words() const noexcept { return words_; }
    bool isEmpty() const noexcept { return words_.empty(); }

    /// A query without words matches every row.
    bool matches(const std::vector<std::string>& texts) const;
    template <class... Texts>
    bool matches(const Texts&... texts) const {
        return matches(std::vector<std::string>{std::string(texts)...});
    }

    friend bool operator==(const SearchQuery& a, const SearchQuery& b) {
        return a.text_ == b.text_ && a.words_ == b.words_;
    }

private:
    std::string text_;
    std::vector<std::string> words_;
    text::LocalizedStandardSearch search_;
};

} // namespace td
