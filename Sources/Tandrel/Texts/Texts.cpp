/*
 * Turns a key into a finished sentence: the key is looked up in Qt's translation tables, then the
 * result is walked piece by piece, plain stretches and inflection markup alike. One running index
 * is shared by all pieces, so values are consumed strictly from left to right. Markup is searched
 * for in the pattern alone, before anything is inserted into that piece. Joined lists go through
 * the same path, which makes their separators translatable, while plurals follow English spelling
 * whatever the translation's language.
 */
#include "Tandrel/Texts/Texts.hpp"

#include <QCoreApplication>
#include <QString>
#include <charconv>

namespace td::texts {
namespace {

constexpr const char* context = "Tandrel";
constexpr std::string_view markupOpen = "^[";
constexpr std::string_view markupClose = "](inflect: true)";

bool isVowel(char c) {
    return std::string_view("aeiouAEIOU").find(c) != std::string_view::npos;
}

bool endsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

/// Fills %lld and %@ of `pattern` from `values`, starting at `next`, which it advances.
std::string fillPlaces(std::string_view pattern, const std::vector<Value>& values, std::size_t& next) {
    std::string out;
    out.reserve(pattern.size());
    std::size_t i = 0;
    while (i < pattern.size()) {
        const std::string_view rest = pattern.substr(i);
        const std::size_t placeLength = rest.starts_with("%lld") ? 4 : rest.starts_with("%@") ? 2 : 0;
        // A place with no value left falls through to the last branch and is copied character by
        // character, so it stays visible in the text.
        if (placeLength > 0 && next < values.size()) {
            out += values[next++].written();
            i += placeLength;
        } else if (rest.starts_with("%%")) {
            out += '%';
            i += 2;
        } else {
            out += pattern[i++];
        }
    }
    return out;
}

/// "3 file" becomes "3 files", "1 file" stays: the leading number decides the noun after it.
std::string agreeing(const std::string& phrase) {
    const std::size_t space = phrase.find(' ');
    if (space == std::string::npos) {
        return phrase;
    }
    std::int64_t count = 0;
    const char* const begin = phrase.data();
    const auto [end, error] = std::from_chars(begin, begin + space, count);
    // The number must fill the whole first word: "3 file" changes, but "3rd file", a word or a
    // number too large for 64 bits leaves the phrase as it is.
    if (error != std::errc() || end != begin + space || count == 1) {
        return phrase;
    }
    return phrase.substr(0, space + 1) + plural(std::string_view(phrase).substr(space + 1));
}

} // namespace

std::string Value::written() const {
    if (const auto* number = std::get_if<std::int64_t>(&value_)) {
        return std::to_string(*number);
    }
    return std::get<std::string>(value_);
}

std::string filled(std::string_view pattern, const std::vector<Value>& values) {
    std::string out;
    std::size_t next = 0;
    while (!pattern.empty()) {
        const std::size_t open = pattern.find(markupOpen);
        const std::size_t close =
            open == std::string_view::npos ? std::string_view::npos : pattern.find(markupClose, open);
        // An opening without its closing is no markup: the whole remainder is filled as plain
        // text.
        if (close == std::string_view::npos) {
            out += fillPlaces(pattern, values, next);
            break;
        }
        out += fillPlaces(pattern.substr(0, open), values, next);
        const std::string_view inner =
            pattern.substr(open + markupOpen.size(), close - open - markupOpen.size());
        // With the value 3, "%lld file" is first filled to "3 file", then made to agree as "3
        // files".
        out += agreeing(fillPlaces(inner, values, next));
        pattern.remove_prefix(close + markupClose.size());
    }
    return out;
}

std::string text(const char* key, std::initializer_list<Value> values) {
    const std::string translated = QCoreApplication::translate(context, key).toStdString();
    return filled(translated, std::vector<Value>(values));
}

std::string plural(std::string_view noun) {
    const std::string text(noun);
    if (noun.empty()) {
        return text;
    }
    if (endsWith(noun, "s") || endsWith(noun, "x") || endsWith(noun, "z") || endsWith(noun, "ch") ||
        endsWith(noun, "sh")) {
        return text + "es";
    }
    // "copy" gives "copies" and "key" gives "keys"; a lone "y" after a space just takes "s". The
    // size test guards the look at the last letter but one.
    if (noun.size() >= 2 && noun.back() == 'y' && !isVowel(noun[noun.size() - 2]) &&
        noun[noun.size() - 2] != ' ') {
        return text.substr(0, text.size() - 1) + "ies";
    }
    return text + "s";
}

std::string listJoined(const std::vector<std::string>& names) {
    switch (names.size()) {
    case 0:
        return {};
    case 1:
        return names.front();
    case 2:
        return text("%@ and %@", {names[0], names[1]});
    default:
        break;
    }
    std::string head = names.front();
    // Stops before the last name, which takes the final "and". The growing head is passed as a
    // value, so a "%@" within a name is not filled.
    for (std::size_t i = 1; i + 1 < names.size(); ++i) {
        head = text("%@, %@", {head, names[i]});
    }
    return text("%@, and %@", {head, names.back()});
}

} // namespace td::texts
