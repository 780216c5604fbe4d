/*
 * Turns the old text form of property lists into a PlistValue in one forward pass. The entry
 * function rejects invalid UTF-8 first, then Reader walks the text with a single position that
 * each method leaves just past what it consumed. A value is chosen by its first character, and
 * containers call back into the same choice for their items. Any failure comes back as an empty
 * optional and ends the whole parse, so no partial result leaves here. Quoted strings are gathered
 * in QuotedText, which joins surrogate pairs across escapes.
 */
#include "TDPlatform/OpenStepPropertyList.hpp"

#include "TDPlatform/PercentEscapes.hpp"
#include "TDPlatform/UnicodeText.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>

namespace td::openStepPropertyList {
namespace {

constexpr std::string_view lineSeparator = "\u2028";
// Both separators take three bytes in UTF-8, which lets the skipping code advance by the size of
// lineSeparator for either one.
constexpr std::string_view paragraphSeparator = "\u2029";
constexpr char32_t replacementCharacter = 0xFFFD;

bool isUnquotedCharacter(char c) noexcept {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '$' || c == '/' || c == ':' || c == '.' || c == '-';
}

// Writes one scalar as one to four bytes: the lead byte carries the length and top bits, each
// further byte six bits. U+00E9 gives 0xC0 | 3 and 0x80 | 0x29, the bytes C3 A9. Callers must not
// pass surrogates.
void appendUTF8(std::string& out, char32_t scalar) {
    const auto byte = [&](char32_t value) { out.push_back(static_cast<char>(value)); };
    if (scalar < 0x80) {
        byte(scalar);
    } else if (scalar < 0x800) {
        byte(0xC0 | (scalar >> 6));
        byte(0x80 | (scalar & 0x3F));
    } else if (scalar < 0x10000) {
        byte(0xE0 | (scalar >> 12));
        byte(0x80 | ((scalar >> 6) & 0x3F));
        byte(0x80 | (scalar & 0x3F));
    } else {
        byte(0xF0 | (scalar >> 18));
        byte(0x80 | ((scalar >> 12) & 0x3F));
        byte(0x80 | ((scalar >> 6) & 0x3F));
        byte(0x80 | (scalar & 0x3F));
    }
}

/// A quoted string's text as its escapes build it: "\U" escapes give UTF-16 code units, and a
/// high surrogate joins the low surrogate of the escape right after it; a lone surrogate becomes
/// U+FFFD.
class QuotedText {
public:
    void appendByte(char c) {
        flush();
        text_.push_back(c);
    }
    void appendScalar(char32_t scalar) {
        flush();
        appendUTF8(text_, scalar);
    }
    // A high surrogate is held back until the next append shows whether its partner follows. For
    // "\UD83D\UDE00" the second call computes 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. Two high
    // surrogates in a row turn the first into U+FFFD and hold the second.
    void appendUnit(char16_t unit) {
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            flush();
            high_ = unit;
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            const char32_t scalar = high_ != 0
                                        ? 0x10000 + ((char32_t{high_} - 0xD800) << 10) + (unit - 0xDC00)
                                        : replacementCharacter;
            high_ = 0;
            appendUTF8(text_, scalar);
        } else {
            appendScalar(unit);
        }
    }
    // Flushes first, so a high surrogate at the very end of the string is not lost. The text is
    // moved out, so call this once.
    std::string finish() {
        flush();
        return std::move(text_);
    }

private:
    // Must run before anything other than a low surrogate is appended; otherwise the replacement
    // for a lone high surrogate would land after the text that follows it.
    void flush() {
        if (high_ != 0) {
            high_ = 0;
            appendUTF8(text_, replacementCharacter);
        }
    }

    std::string text_;
    // The waiting high surrogate; 0 means none, which cannot clash with a real one because those
    // start at 0xD800.
    char16_t high_ = 0;
};

/// Recursive descent over the text, one value at a time; the depth is bounded, so the stack is.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    std::optional<PlistValue> read() {
        if (!skipSpaceAndComments()) {
            return std::nullopt;
        }
        // The top value sits at depth 0. Only space and comments may follow it, so "a b" is
        // refused, as is a text with no value at all.
        auto top = value(0);
        if (!top || !skipSpaceAndComments() || !atEnd()) {
            return std::nullopt;
        }
        return top;
    }

private:
    bool atEnd() const noexcept { return at_ >= text_.size(); }
    char peek() const noexcept { return text_[at_]; }
    std::string_view rest() const noexcept { return text_.substr(at_); }

    bool atSeparator() const noexcept {
        return rest().starts_with(lineSeparator) || rest().starts_with(paragraphSeparator);
    }

    /// Skips white space, "//" line comments and "/*" block comments; false when a block comment
    /// is not closed.
    bool skipSpaceAndComments() {
        while (!atEnd()) {
            const char c = peek();
            if (c == ' ' || (c >= '\t' && c <= '\r')) {
                ++at_;
            } else if (atSeparator()) {
                at_ += lineSeparator.size();
            } else if (rest().starts_with("//")) {
                at_ += 2;
                // Stops in front of the line end, which the next turn of the outer loop skips as
                // white space. A line comment may also end with the text.
                while (!atEnd() && peek() != '\n' && peek() != '\r' && !atSeparator()) {
                    ++at_;
                }
            } else if (rest().starts_with("/*")) {
                const auto close = text_.find("*/", at_ + 2);
                if (close == std::string_view::npos) {
                    return false;
                }
                at_ = close + 2;
            } else {
                break;
            }
        }
        return true;
    }

    /// Skips what may stand between the bytes of data: blanks, tabs, line ends and separators.
    void skipDataSpace() {
        // Narrower than skipSpaceAndComments: comments, vertical tabs and form feeds are not
        // skipped here and so make the data invalid.
        while (!atEnd()) {
            const char c = peek();
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
                ++at_;
            } else if (atSeparator()) {
                at_ += lineSeparator.size();
            } else {
                break;
            }
        }
    }

    // The count runs over the whole text, not per container. Containers count as values too, while
    // dictionary keys do not.
    bool countValue() noexcept { return ++values_ <= propertyList::maximumValues; }

    // Expects the position on the value's first character, with space already skipped. `depth` is
    // the number of containers already open, so each container is entered with one more and checks
    // the limit itself before reading on.
    std::optional<PlistValue> value(int depth) {
        if (atEnd() || !countValue()) {
            return std::nullopt;
        }
        switch (peek()) {
        case '{':
            return dictionary(depth + 1);
        case '(':
            return array(depth + 1);
        case '<':
            return data();
        default:
            break;
        }
        auto text = string();
        if (!text) {
            return std::nullopt;
        }
        return PlistValue(std::move(*text));
    }

    /// `{ key = value; ... }`; a key followed directly by ";" is its own value. A repeated key
    /// keeps its first place and takes the last value.
    std::optional<PlistValue> dictionary(int depth) {
        if (depth > propertyList::maximumDepth) {
            return std::nullopt;
        }
        ++at_;
        PlistDictionary entries;
        std::unordered_map<std::string, std::size_t> places;
        while (true) {
            if (!skipSpaceAndComments() || atEnd()) {
                return std::nullopt;
            }
            if (peek() == '}') {
                ++at_;
                return PlistValue(std::move(entries));
            }
            auto key = string();
            if (!key || !skipSpaceAndComments() || atEnd()) {
                return std::nullopt;
            }
            std::optional<PlistValue> item;
            if (peek() == ';') {
                // The shorthand does not pass through value(), so its value has to be counted here
                // to keep the limit complete.
                if (!countValue()) {
                    return std::nullopt;
                }
                item = PlistValue(*key);
            } else if (peek() == '=') {
                ++at_;
                if (!skipSpaceAndComments()) {
                    return std::nullopt;
                }
                item = value(depth);
                // The semicolon is required after the last entry as well: "{a = 1}" is refused.
                if (!item || !skipSpaceAndComments() || atEnd() || peek() != ';') {
                    return std::nullopt;
                }
            } else {
                return std::nullopt;
            }
            ++at_;
            // `places` maps a key to its index in `entries`, which avoids a linear search for each
            // key. The size is taken before the entry is appended, so it is the index the new
            // entry will get. "{a=1; b=2; a=3;}" yields a=3, then b=2.
            const auto [place, added] = places.try_emplace(*key, entries.size());
            if (added) {
                entries.emplace_back(std::move(*key), std::move(*item));
            } else {
                entries[place->second].second = std::move(*item);
            }
        }
    }

    /// `( value, ... )`, with an optional comma after the last value.
    std::optional<PlistValue> array(int depth) {
        if (depth > propertyList::maximumDepth) {
            return std::nullopt;
        }
        ++at_;
        PlistArray items;
        if (!skipSpaceAndComments() || atEnd()) {
            return std::nullopt;
        }
        // Each turn starts on a character that is neither the end of the text nor ")". After a
        // comma the loop test accepts ")" again, which allows "(a,)"; "(,)" fails because no value
        // starts with a comma.
        while (peek() != ')') {
            auto item = value(depth);
            if (!item || !skipSpaceAndComments() || atEnd()) {
                return std::nullopt;
            }
            items.push_back(std::move(*item));
            if (peek() == ',') {
                ++at_;
                if (!skipSpaceAndComments() || atEnd()) {
                    return std::nullopt;
                }
            } else if (peek() != ')') {
                return std::nullopt;
            }
        }
        ++at_;
        return PlistValue(std::move(items));
    }

    /// `<0fbd7773 11a0>`: pairs of hexadecimal digits, white space between the pairs.
    std::optional<PlistValue> data() {
        ++at_;
        std::string bytes;
        while (true) {
            skipDataSpace();
            if (atEnd()) {
                return std::nullopt;
            }
            if (peek() == '>') {
                ++at_;
                return PlistValue(PlistData{std::move(bytes)});
            }
            const int high = text::hexValue(peek());
            // The second digit needs its own bounds check, since only the first is known to exist.
            // An odd digit count fails here: in "<0fb>" the "b" is paired with ">".
            const int low = at_ + 1 < text_.size() ? text::hexValue(text_[at_ + 1]) : -1;
            if (high < 0 || low < 0) {
                return std::nullopt;
            }
            // The first digit fills the upper four bits: "a1" gives (10 << 4) | 1 = 0xA1.
            bytes.push_back(static_cast<char>((high << 4) | low));
            at_ += 2;
        }
    }

    std::optional<std::string> string() {
        if (atEnd()) {
            return std::nullopt;
        }
        const char first = peek();
        if (first == '"' || first == '\'') {
            return quoted(first);
        }
        const std::size_t start = at_;
        while (!atEnd() && isUnquotedCharacter(peek())) {
            ++at_;
        }
        // No character was taken, so something like ";" or ")" stands where a string is due. An
        // empty string can therefore only be written with quotes.
        if (at_ == start) {
            return std::nullopt;
        }
        return std::string(text_.substr(start, at_ - start));
    }

    /// A string in double or single quotes with backslash escapes: \a \b \f \n \r \t \v, up to three
    /// octal digits (a character of the old 8-bit encoding: ASCII below 0200, U+FFFD above), \U with
    /// up to four hexadecimal digits (a UTF-16 code unit), and a backslash before any other
    /// character for that character.
    std::optional<std::string> quoted(char quote) {
        ++at_;
        QuotedText out;
        while (true) {
            if (atEnd()) {
                return std::nullopt;
            }
            const char c = text_[at_++];
            if (c == quote) {
                return out.finish();
            }
            if (c != '\\') {
                // Characters beyond ASCII pass through byte by byte. This keeps them whole because
                // no byte of a multi-byte UTF-8 character equals a quote or a backslash. Raw line
                // breaks are kept as well.
                out.appendByte(c);
                continue;
            }
            if (atEnd()) {
                return std::nullopt;
            }
            escape(text_[at_++], out);
        }
    }

    void escape(char c, QuotedText& out) {
        switch (c) {
        case 'a':
            return out.appendByte('\a');
        case 'b':
            return out.appendByte('\b');
        case 'f':
            return out.appendByte('\f');
        case 'n':
            return out.appendByte('\n');
        case 'r':
            return out.appendByte('\r');
        case 't':
            return out.appendByte('\t');
        case 'v':
            return out.appendByte('\v');
        case 'U': {
            unsigned unit = 0;
            // Stops at the first character that is not a hexadecimal digit and leaves it for the
            // caller: "\U41g" gives unit 0x41 followed by a plain "g". Without any digit the unit
            // is 0.
            for (int digits = 0; digits < 4 && !atEnd() && text::hexValue(peek()) >= 0; ++digits) {
                unit = (unit << 4U) | static_cast<unsigned>(text::hexValue(text_[at_++]));
            }
            return out.appendUnit(static_cast<char16_t>(unit));
        }
        default:
            break;
        }
        if (c >= '0' && c <= '7') {
            unsigned code = static_cast<unsigned>(c - '0');
            for (int digits = 1; digits < 3 && !atEnd() && peek() >= '0' && peek() <= '7'; ++digits) {
                // Three octal digits can hold nine bits, so the mask drops the top one: "\101"
                // gives 0x41, "A", while "\777" gives 0xFF and thus U+FFFD.
                code = ((code << 3U) | static_cast<unsigned>(text_[at_++] - '0')) & 0xFFU;
            }
            return code < 0x80 ? out.appendByte(static_cast<char>(code))
                               : out.appendScalar(replacementCharacter);
        }
        // Covers the escaped quote and backslash. If `c` is the first byte of a multi-byte
        // character, quoted() copies the remaining bytes as ordinary text.
        out.appendByte(c);
    }

    std::string_view text_;
    std::size_t at_ = 0;
    std::uint64_t values_ = 0;
};

} // namespace

std::optional<PlistValue> parse(std::string_view text) {
    if (!text::isValidUTF8(text)) {
        return std::nullopt;
    }
    return Reader(text).read();
}

} // namespace td::openStepPropertyList
