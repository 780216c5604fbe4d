#pragma once
// The windows' user-facing texts. A text's key is its English wording with the places of inserted
// values, %lld for a number and %@ for a text, filled in order. A count and its noun written
// "^[%lld file](inflect: true)" agree in number: in English 1 takes the singular and every other
// number, 0 included, the plural. Keys are looked up in Qt's translation tables; without a
// translation the English wording is used.

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace td::texts {

/// A value inserted into a text: a number for %lld, a text for %@.
class Value {
public:
    template <std::integral Integer>
    Value(Integer number) : value_(static_cast<std::int64_t>(number)) {}
    Value(std::string_view text) : value_(std::string(text)) {}
    Value(const char* text) : value_(std::string(text)) {}
    Value(const std::string& text) : value_(text) {}

    /// The value as it is written into a text: a number in plain decimal, a text verbatim.
    std::string written() const;

private:
    std::variant<std::int64_t, std::string> value_;
};

/// The translation of `key`, its values filled in and its counts made to agree with their nouns.
std::string text(const char* key, std::initializer_list<Value> values = {});

/// `pattern` with %lld and %@ replaced by `values` in order (%% is a percent sign; a place without
/// a value stays as it is) and each inflection markup replaced by its count and agreeing noun.
/// Inserted values are never read as markup.
std::string filled(std::string_view pattern, const std::vector<Value>& values);

/// The English plural of a noun phrase: its last word takes "s" ("es" after s, x, z, ch and sh;
/// "ies" for a consonant and y).
std::string plural(std::string_view noun);

/// Names joined as an English list: "A", "A and B", "A, B, and C".
std::string listJoined(const std::vector<std::string>& names);

} // namespace td::texts
