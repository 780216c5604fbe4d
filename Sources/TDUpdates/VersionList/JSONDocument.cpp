/*
 * Parses JSON text in one pass into a flat array of nodes and reads values back out of it. `parse`
 * runs a recursive-descent `Parser`, which appends a node before those of its children and, once a
 * value is complete, records where its subtree ends. `Value` objects are indexes into that array,
 * so stepping over a nested value is one jump. String nodes view either the input text or the
 * document's buffer of decoded strings, so both must outlive the values read.
 */
#include "TDUpdates/VersionList/JSONDocument.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace td {

// The methods share `position_`, the next byte to read. A false result stops the whole parse:
// nothing is rolled back, and the nodes appended so far remain in the document.
class JSONDocument::Parser {
public:
    Parser(std::string_view text, JSONDocument& document) : text_(text), document_(document) {}

    Status run() {
        if (!skipByteOrderMark()) {
            return Status::invalid;
        }
        skipWhitespace();
        // Reaching the depth limit stops the parse on the spot, so `tooDeep` says nothing about
        // whether the rest of the text is well formed.
        if (!value(0)) {
            return tooDeep_ ? Status::tooDeep : Status::invalid;
        }
        skipWhitespace();
        // Like nlohmann-json, take a NUL byte after the value as the end of the text.
        return position_ == text_.size() || text_[position_] == '\0' ? Status::parsed : Status::invalid;
    }

private:
    bool skipByteOrderMark() {
        // No JSON value starts with 0xEF, so a text starting with that byte either has the
        // complete three-byte mark or is invalid.
        if (text_.empty() || static_cast<unsigned char>(text_[0]) != 0xEF) {
            return true;
        }
        if (text_.size() < 3 || static_cast<unsigned char>(text_[1]) != 0xBB ||
            static_cast<unsigned char>(text_[2]) != 0xBF) {
            return false;
        }
        position_ = 3;
        return true;
    }

    void skipWhitespace() {
        while (position_ < text_.size()) {
            const char c = text_[position_];
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r') {
                return;
            }
            ++position_;
        }
    }

    bool consume(char c) {
        if (position_ < text_.size() && text_[position_] == c) {
            ++position_;
            return true;
        }
        return false;
    }

    // Appends an unfinished node and returns its index rather than a reference, because a later
    // push may move the vector's storage. Containers are pushed before their contents, which puts
    // the nodes in the order of the text.
    std::uint32_t push(Kind kind) {
        document_.nodes_.push_back(Node{kind, false, 0, 0, {}});
        return static_cast<std::uint32_t>(document_.nodes_.size() - 1);
    }

    // Must run after all nodes of the value have been pushed. For {"a":[1,2],"b":3} the nodes are
    // 0 object, 1 "a", 2 array, 3 and 4 its numbers, 5 "b", 6 the last number; the array gets end
    // 5, which is the next key, and the object gets 7.
    void close(std::uint32_t index) {
        document_.nodes_[index].end = static_cast<std::uint32_t>(document_.nodes_.size());
    }

    // Chooses the kind by the first byte alone. Anything unexpected, such as the ']' after a
    // trailing comma in [1,], ends up in `number`, which refuses it.
    bool value(int depth) {
        if (position_ >= text_.size()) {
            return false;
        }
        switch (text_[position_]) {
        case '{':
            return object(depth);
        case '[':
            return array(depth);
        case '"':
            return stringNode();
        case 't':
            return literal("true", Kind::boolean, true);
        case 'f':
            return literal("false", Kind::boolean, false);
        case 'n':
            return literal("null", Kind::null, false);
        default:
            return number();
        }
    }

    // The root has depth 0, so 512 nested containers are accepted and the 513th is refused. This
    // also bounds the recursion of `object`, `array` and `value`, and with it the stack they use.
    bool enter(int depth) {
        if (depth >= maximumDepth) {
            tooDeep_ = true;
            return false;
        }
        return true;
    }

    bool object(int depth) {
        if (!enter(depth)) {
            return false;
        }
        ++position_;
        const std::uint32_t index = push(Kind::object);
        skipWhitespace();
        if (!consume('}')) {
            do {
                skipWhitespace();
                // A key is stored as an ordinary string node directly before its value;
                // `forEachMember` relies on that when it takes the value at key + 1. Requiring a
                // quote here also refuses a comma before '}'.
                if (position_ >= text_.size() || text_[position_] != '"' || !stringNode()) {
                    return false;
                }
                skipWhitespace();
                if (!consume(':')) {
                    return false;
                }
                skipWhitespace();
                if (!value(depth + 1)) {
                    return false;
                }
                skipWhitespace();
            } while (consume(','));
            if (!consume('}')) {
                return false;
            }
        }
        close(index);
        return true;
    }

    bool array(int depth) {
        if (!enter(depth)) {
            return false;
        }
        ++position_;
        const std::uint32_t index = push(Kind::array);
        skipWhitespace();
        if (!consume(']')) {
            do {
                skipWhitespace();
                if (!value(depth + 1)) {
                    return false;
                }
                skipWhitespace();
            } while (consume(','));
            if (!consume(']')) {
                return false;
            }
        }
        close(index);
        return true;
    }

    bool literal(std::string_view word, Kind kind, bool truth) {
        // `substr` shortens the piece at the end of the text, so a cut-off word such as "tru" just
        // compares unequal. Letters after the word are left to the caller, which finds no comma,
        // bracket or end there.
        if (text_.substr(position_, word.size()) != word) {
            return false;
        }
        position_ += word.size();
        const std::uint32_t index = push(kind);
        document_.nodes_[index].truth = truth;
        close(index);
        return true;
    }

    bool digits() {
        const std::size_t start = position_;
        while (position_ < text_.size() && text_[position_] >= '0' && text_[position_] <= '9') {
            ++position_;
        }
        return position_ > start;
    }

    bool number() {
        const std::size_t start = position_;
        consume('-');
        // After a 0 no further digit is consumed, so "01" leaves the 1 behind and the caller
        // refuses it.
        if (consume('0')) {
            // A leading zero stands alone.
        } else if (position_ >= text_.size() || text_[position_] < '1' || text_[position_] > '9' ||
                   !digits()) {
            return false;
        }
        bool integral = true;
        if (consume('.')) {
            integral = false;
            if (!digits()) {
                return false;
            }
        }
        if (consume('e') || consume('E')) {
            integral = false;
            if (!consume('+')) {
                consume('-');
            }
            if (!digits()) {
                return false;
            }
        }
        const std::uint32_t index = push(Kind::number);
        // The reference holds only because nothing is pushed before the method returns.
        Node& node = document_.nodes_[index];
        node.text = text_.substr(start, position_ - start);
        if (integral) {
            const char* first = text_.data() + start;
            const char* last = text_.data() + position_;
            // An integer beyond 64 signed bits fails here and stays a `Kind::number` with its
            // text, so 9223372036854775808 is still valid JSON but `integer()` gives none for it.
            const auto [end, error] = std::from_chars(first, last, node.integer);
            if (error == std::errc() && end == last) {
                node.kind = Kind::integer;
            }
        }
        close(index);
        // Like nlohmann-json, refuse a number that is too large for a double.
        return node.kind == Kind::integer || fitsDouble(node.text);
    }

    /// Whether the number's value rounds to a finite double (a value too small for one is 0).
    static bool fitsDouble(std::string_view number) {
        const char* first = number.data();
        const char* last = number.data() + number.size();
        double value = 0;
        // `from_chars` reports the same range error for a value that is too large and one that is
        // too small, so a failure here does not yet decide.
        if (std::from_chars(first, last, value).ec == std::errc()) {
            return true;
        }
        long double wide = 0;
        // Where long double has the wider range, it tells the two cases apart: 1e400 is above the
        // largest double and refused, 1e-400 is below it and accepted.
        if (std::from_chars(first, last, wide).ec == std::errc()) {
            return std::fabs(wide) <= std::numeric_limits<double>::max();
        }
        return decimalExponent(number) < 0;
    }

    /// Roughly the power of ten of a number beyond even a long double's range: what decides
    /// whether it is too large or too small.
    static long long decimalExponent(std::string_view number) {
        const auto e = number.find_first_of("eE");
        const std::string_view mantissa = number.substr(0, e);
        long long exponent = 0;
        if (e != std::string_view::npos) {
            std::string_view digits = number.substr(e + 1);
            const bool negative = digits.starts_with('-');
            if (negative || digits.starts_with('+')) {
                digits.remove_prefix(1);
            }
            for (const char c : digits) {
                // The cap keeps an exponent with very many digits from overflowing the integer.
                exponent = std::min(exponent * 10 + (c - '0'), 1'000'000'000LL);
            }
            exponent = negative ? -exponent : exponent;
        }
        const auto dot = mantissa.find('.');
        const std::string_view whole = mantissa.substr(0, dot);
        const auto firstWholeDigit = whole.find_first_of("123456789");
        if (firstWholeDigit != std::string_view::npos) {
            // Adds the count of whole digits from the first nonzero one: 1e5000 gives 5000 + 1 =
            // 5001, which is too large.
            return exponent + static_cast<long long>(whole.size() - firstWholeDigit);
        }
        const std::string_view fraction =
            dot == std::string_view::npos ? std::string_view() : mantissa.substr(dot + 1);
        const auto firstFractionDigit = fraction.find_first_of("123456789");
        if (firstFractionDigit == std::string_view::npos) {
            return -1; // zero
        }
        // Subtracts the zeros after the point: 0.001e-5000 gives -5000 - 2 = -5002, which is too
        // small and so counts as 0.
        return exponent - static_cast<long long>(firstFractionDigit);
    }

    /// The length of the well-formed UTF-8 sequence at the position (RFC 3629), or 0.
    std::size_t sequenceLength() const {
        // Past the end this gives 0, which lies in none of the ranges below, so a sequence cut off
        // by the end of the text is refused without a separate length check.
        const auto byte = [&](std::size_t i) {
            return position_ + i < text_.size() ? static_cast<unsigned char>(text_[position_ + i]) : 0U;
        };
        const unsigned lead = byte(0);
        const auto in = [](unsigned value, unsigned low, unsigned high) {
            return value >= low && value <= high;
        };
        // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII
        // characters.
        if (in(lead, 0xC2, 0xDF)) {
            return in(byte(1), 0x80, 0xBF) ? 2 : 0;
        }
        if (in(lead, 0xE0, 0xEF)) {
            // The second byte has narrower limits after some leads: from 0xA0 after 0xE0 to refuse
            // overlong forms, and up to 0x9F after 0xED to refuse surrogates.
            const unsigned low = lead == 0xE0 ? 0xA0 : 0x80;
            const unsigned high = lead == 0xED ? 0x9F : 0xBF;
            return in(byte(1), low, high) && in(byte(2), 0x80, 0xBF) ? 3 : 0;
        }
        if (in(lead, 0xF0, 0xF4)) {
            // Likewise from 0x90 after 0xF0 against overlong forms, and up to 0x8F after 0xF4 to
            // stay within U+10FFFF.
            const unsigned low = lead == 0xF0 ? 0x90 : 0x80;
            const unsigned high = lead == 0xF4 ? 0x8F : 0xBF;
            return in(byte(1), low, high) && in(byte(2), 0x80, 0xBF) && in(byte(3), 0x80, 0xBF) ? 4 : 0;
        }
        return 0;
    }

    // Reads exactly four hex digits of either case and moves past them; "00e9" gives 0xE9. The
    // length is checked up front, so the loop can index freely.
    std::optional<unsigned> hexQuad() {
        if (position_ + 4 > text_.size()) {
            return std::nullopt;
        }
        unsigned value = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = text_[position_++];
            value <<= 4U;
            if (c >= '0' && c <= '9') {
                value |= static_cast<unsigned>(c - '0');
            } else if (c >= 'a' && c <= 'f') {
                value |= static_cast<unsigned>(c - 'a' + 10);
            } else if (c >= 'A' && c <= 'F') {
                value |= static_cast<unsigned>(c - 'A' + 10);
            } else {
                return std::nullopt;
            }
        }
        return value;
    }

    // Expects a scalar value up to 0x10FFFF that is no surrogate; `escape` sorts those out
    // beforehand. 0xE9 becomes the two bytes 0xC3 0xA9.
    static void appendUTF8(std::string& out, unsigned scalar) {
        if (scalar < 0x80) {
            out += static_cast<char>(scalar);
        } else if (scalar < 0x800) {
            out += static_cast<char>(0xC0 | (scalar >> 6));
            out += static_cast<char>(0x80 | (scalar & 0x3F));
        } else if (scalar < 0x10000) {
            out += static_cast<char>(0xE0 | (scalar >> 12));
            out += static_cast<char>(0x80 | ((scalar >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (scalar & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (scalar >> 18));
            out += static_cast<char>(0x80 | ((scalar >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((scalar >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (scalar & 0x3F));
        }
    }

    /// One escape after its backslash, appended to `out`.
    bool escape(std::string& out) {
        if (position_ >= text_.size()) {
            return false;
        }
        const char c = text_[position_++];
        switch (c) {
        case '"':
        case '\\':
        case '/':
            out += c;
            return true;
        case 'b':
            out += '\b';
            return true;
        case 'f':
            out += '\f';
            return true;
        case 'n':
            out += '\n';
            return true;
        case 'r':
            out += '\r';
            return true;
        case 't':
            out += '\t';
            return true;
        case 'u':
            break;
        default:
            return false;
        }
        const auto unit = hexQuad();
        // A low surrogate is valid only as the second half of a pair, so one that comes first is
        // refused.
        if (!unit || (*unit >= 0xDC00 && *unit <= 0xDFFF)) {
            return false;
        }
        if (*unit < 0xD800 || *unit > 0xDBFF) {
            appendUTF8(out, *unit);
            return true;
        }
        if (!consume('\\') || !consume('u')) {
            return false;
        }
        const auto low = hexQuad();
        if (!low || *low < 0xDC00 || *low > 0xDFFF) {
            return false;
        }
        // Each half carries ten bits: D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        appendUTF8(out, 0x10000 + ((*unit - 0xD800) << 10) + (*low - 0xDC00));
        return true;
    }

    /// An ASCII character that stands for itself inside a string.
    static bool isPlain(char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0x20 && byte < 0x80 && c != '"' && c != '\\';
    }

    /// Whether eight bytes are all plain: none is below 0x20, from 0x80, a quote or a backslash.
    static bool allPlain(std::uint64_t bytes) {
        constexpr std::uint64_t ones = 0x0101010101010101U;
        constexpr std::uint64_t highBits = 0x8080808080808080U;
        // Subtracting 1 from a zero byte borrows and sets its high bit. A borrow can also mark the
        // byte above it, but only when a real match lies below, so the test of the whole word
        // against zero stays exact.
        const auto hasZeroByte = [](std::uint64_t v) { return (v - ones) & ~v & highBits; };
        // The same trick with 0x20: 0x1F - 0x20 wraps to 0xFF and is marked, while 'A' gives 0x21
        // and is not.
        const std::uint64_t below0x20 = (bytes - ones * 0x20) & ~bytes & highBits;
        return ((bytes & highBits) | below0x20 | hasZeroByte(bytes ^ (ones * '"')) |
                hasZeroByte(bytes ^ (ones * '\\'))) == 0;
    }

    // Takes eight bytes at a time while all are plain, then single bytes up to the first that is
    // not, or the end. `memcpy` is used because the position need not be aligned for a 64-bit
    // read.
    void skipPlain() {
        while (position_ + 8 <= text_.size()) {
            std::uint64_t bytes = 0;
            std::memcpy(&bytes, text_.data() + position_, sizeof bytes);
            if (!allPlain(bytes)) {
                break;
            }
            position_ += 8;
        }
        while (position_ < text_.size() && isPlain(text_[position_])) {
            ++position_;
        }
    }

    /// A decoded string kept in the document. It is never longer than its text with the escapes, so
    /// all of them fit into one buffer of the text's size, which therefore never moves.
    std::string_view kept(const std::string& decoded) {
        // Allocated at the first string with escapes, so a text without them needs no buffer.
        // Growing it later would leave the views in earlier nodes dangling.
        if (!document_.decoded_) {
            document_.decoded_ = std::make_unique_for_overwrite<char[]>(text_.size());
        }
        // Escapes only shrink: \n turns two characters into one byte, and a surrogate pair turns
        // twelve into four. The check guards the copy below should that ever stop holding.
        if (decoded.size() > text_.size() - document_.decodedSize_) {
            throw std::logic_error("a decoded string longer than its text");
        }
        char* const start = document_.decoded_.get() + document_.decodedSize_;
        std::memcpy(start, decoded.data(), decoded.size());
        document_.decodedSize_ += decoded.size();
        return {start, decoded.size()};
    }

    /// A string at the position (its opening quote), as a node.
    bool stringNode() {
        ++position_;
        const std::size_t start = position_;
        bool escaped = false;
        // Start of the run not yet copied to `decoding_`. For a\nb the run "a" is copied at the
        // backslash, then the newline is added, and "b" follows at the closing quote.
        std::size_t plainStart = start;
        while (position_ < text_.size()) {
            skipPlain();
            if (position_ >= text_.size()) {
                break;
            }
            const auto c = static_cast<unsigned char>(text_[position_]);
            if (c == '"') {
                const std::uint32_t index = push(Kind::string);
                // Without escapes the node views the input directly and nothing is copied.
                if (!escaped) {
                    document_.nodes_[index].text = text_.substr(start, position_ - start);
                } else {
                    decoding_.append(text_.substr(plainStart, position_ - plainStart));
                    document_.nodes_[index].text = kept(decoding_);
                }
                ++position_;
                close(index);
                return true;
            }
            if (c == '\\') {
                if (!escaped) {
                    escaped = true;
                    // The buffer is shared by all strings of the parse, so what the previous one
                    // left must go.
                    decoding_.clear();
                }
                decoding_.append(text_.substr(plainStart, position_ - plainStart));
                ++position_;
                if (!escape(decoding_)) {
                    return false;
                }
                plainStart = position_;
            } else if (c < 0x20) {
                // Control characters are valid in a string only as escapes, so a raw line break
                // fails here.
                return false;
            } else if (c < 0x80) {
                ++position_;
            } else {
                const std::size_t length = sequenceLength();
                if (length == 0) {
                    return false;
                }
                position_ += length;
            }
        }
        // The text ended before the closing quote.
        return false;
    }

    std::string_view text_;
    JSONDocument& document_;
    std::size_t position_ = 0;
    bool tooDeep_ = false;
    /// The string being decoded, when it has escapes.
    std::string decoding_;
};

JSONDocument JSONDocument::parse(std::string_view text) {
    JSONDocument document;
    // Only a first guess at the number of nodes, to save reallocations; the vector grows beyond it
    // when needed.
    document.nodes_.reserve(text.size() / 16 + 1);
    document.status_ = Parser(text, document).run();
    return document;
}

// The outermost value is pushed first and so is node 0. After a failed parse that node may be
// missing or incomplete.
JSONDocument::Value JSONDocument::root() const {
    return Value(this, 0);
}

// The kind was settled while parsing: 1.0 and 1e3 are `Kind::number` and give none, although their
// values are whole.
std::optional<std::int64_t> JSONDocument::Value::integer() const noexcept {
    if (node().kind != Kind::integer) {
        return std::nullopt;
    }
    return node().integer;
}

std::optional<JSONDocument::Value> JSONDocument::Value::member(std::string_view name) const {
    std::optional<Value> found;
    // Goes through all members without stopping at a match, so that the last of several equal
    // names wins: {"a":1,"a":2} gives 2. Each call therefore costs time in proportion to the
    // number of members.
    forEachMember([&](std::string_view key, const Value& value) {
        if (key == name) {
            found = value;
        }
    });
    return found;
}

// Builds an independent copy that needs neither the document nor its text afterwards. It recurses
// once per nesting level, which the parser has limited to `maximumDepth`.
nlohmann::json JSONDocument::Value::toNlohmann() const {
    const Node& n = node();
    switch (n.kind) {
    case Kind::null:
        return nullptr;
    case Kind::boolean:
        return n.truth;
    case Kind::integer:
    case Kind::number:
        // The literal's own text, so that the value is the one nlohmann-json would read.
        return nlohmann::json::parse(n.text);
    case Kind::string:
        return std::string(n.text);
    case Kind::array: {
        nlohmann::json out = nlohmann::json::array();
        forEachElement([&](const Value& element) { out.push_back(element.toNlohmann()); });
        return out;
    }
    case Kind::object: {
        nlohmann::json out = nlohmann::json::object();
        forEachMember(
            [&](std::string_view key, const Value& value) { out[std::string(key)] = value.toNlohmann(); });
        return out;
    }
    }
    return nullptr;
}

} // namespace td
