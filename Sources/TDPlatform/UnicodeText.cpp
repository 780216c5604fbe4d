/*
 * Handles UTF-8 text with ICU: validation and repair, canonical composition, case mapping,
 * splitting into characters, trimming and a locale-aware order. Most entry points sort their input
 * first: ASCII takes a cheap path, malformed text falls back to plain byte rules, and ICU sees the
 * rest. Comparison builds on composition, so different spellings of the same character count as
 * equal. The localized order asks a collator first and settles ties with the plain comparison.
 */
#include "TDPlatform/UnicodeText.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <unicode/brkiter.h>
#include <unicode/bytestream.h>
#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/stringpiece.h>
#include <unicode/ucasemap.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>

namespace td::text {
namespace {

// The instance belongs to ICU and is shared, so it must not be deleted.
const icu::Normalizer2* nfc() {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* normalizer = icu::Normalizer2::getNFCInstance(status);
    return U_SUCCESS(status) ? normalizer : nullptr;
}

// ASCII is composed by definition. Malformed text and ICU failures also answer false, so callers
// keep such bytes unchanged.
bool needsComposition(std::string_view text) {
    if (isASCII(text) || !isValidUTF8(text)) {
        return false;
    }
    const icu::Normalizer2* normalizer = nfc();
    if (normalizer == nullptr) {
        return false;
    }
    UErrorCode status = U_ZERO_ERROR;
    const bool normalized = normalizer->isNormalizedUTF8(
        icu::StringPiece(text.data(), static_cast<int32_t>(text.size())), status);
    return U_SUCCESS(status) && !normalized;
}

/// The scalar that starts at `offset` of valid UTF-8 text, with its length in bytes.
std::pair<UChar32, std::size_t> decodeScalar(std::string_view text, std::size_t offset) {
    // The step through unsigned char matters where char is signed: 0xE2 would otherwise become
    // negative and pass the ASCII test.
    const auto byte = [&](std::size_t i) {
        return static_cast<UChar32>(static_cast<unsigned char>(text[offset + i]));
    };
    const UChar32 lead = byte(0);
    if (lead < 0x80) {
        return {lead, 1};
    }
    if (lead < 0xE0) {
        return {((lead & 0x1F) << 6) | (byte(1) & 0x3F), 2};
    }
    if (lead < 0xF0) {
        // For E2 82 AC this joins 0x2, 0x02 and 0x2C into 0x20AC, the euro sign.
        return {((lead & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F), 3};
    }
    return {((lead & 0x07) << 18) | ((byte(1) & 0x3F) << 12) | ((byte(2) & 0x3F) << 6) | (byte(3) & 0x3F), 4};
}

/// The length of the well-formed UTF-8 sequence at `i`, or 0 when the bytes there are not one.
std::size_t validSequenceLength(std::string_view text, std::size_t i) noexcept {
    // The index must be inside the text, as the lead byte is read without a check.
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const unsigned char lead = bytes[i];
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // C0 and C1 are left out because they could only start overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // The second byte carries the special limits: after E0 a value below A0 would be overlong,
        // and after ED one above 9F would be a surrogate. So ED A0 80 gives 0.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // Likewise, below 90 after F0 is overlong, and above 8F after F4 lies beyond U+10FFFF.
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // The length test comes first, so a sequence cut off at the end of the text is refused before
    // its missing bytes are read.
    if (i + length > text.size() || bytes[i + 1] < low || bytes[i + 1] > high) {
        return 0;
    }
    for (std::size_t k = 2; k < length; ++k) {
        if (bytes[i + k] < 0x80 || bytes[i + k] > 0xBF) {
            return 0;
        }
    }
    return length;
}

// Bytes of 0x80 and above fall outside both letter ranges, whether char is signed or not, so
// malformed or non-ASCII bytes pass through unchanged.
std::string asciiMapped(std::string_view text, char first, char last, int shift) {
    std::string out(text);
    for (char& c : out) {
        if (c >= first && c <= last) {
            c = static_cast<char>(c + shift);
        }
    }
    return out;
}

using CaseFunction = int32_t (*)(const UCaseMap*, char*, int32_t, const char*, int32_t, UErrorCode*);

// Returns the text unchanged if ICU fails at any stage.
std::string caseMapped(std::string_view text, CaseFunction function) {
    UErrorCode status = U_ZERO_ERROR;
    UCaseMap* map = ucasemap_open("", U_FOLD_CASE_DEFAULT, &status);
    if (U_FAILURE(status)) {
        return std::string(text);
    }
    const std::unique_ptr<UCaseMap, decltype(&ucasemap_close)> owner(map, &ucasemap_close);
    const auto length = static_cast<int32_t>(text.size());
    // Case mapping can lengthen text, so there is some slack: 20 bytes of input get a buffer of
    // 36.
    std::string out(text.size() + 16, '\0');
    int32_t needed =
        function(map, out.data(), static_cast<int32_t>(out.size()), text.data(), length, &status);
    // On overflow ICU still reports the full length. If 60 bytes are needed, the second call gets
    // exactly 60; the missing terminator then yields a warning, which U_FAILURE doesn't count. The
    // status must be cleared first, or ICU would do nothing.
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        status = U_ZERO_ERROR;
        out.assign(static_cast<std::size_t>(needed), '\0');
        needed = function(map, out.data(), static_cast<int32_t>(out.size()), text.data(), length, &status);
    }
    if (U_FAILURE(status)) {
        return std::string(text);
    }
    out.resize(static_cast<std::size_t>(needed));
    return out;
}

} // namespace

bool isASCII(std::string_view text) noexcept {
    // Eight bytes at a time: every key of a text map is tested on every hash and comparison.
    constexpr std::uint64_t highBits = 0x8080808080808080ULL;
    std::size_t at = 0;
    // memcpy reads a word from any alignment. A text of 20 bytes is tested as two words, and the 4
    // bytes left over go to the bytewise test below. Empty text counts as ASCII.
    for (; at + sizeof(std::uint64_t) <= text.size(); at += sizeof(std::uint64_t)) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + at, sizeof word);
        if ((word & highBits) != 0) {
            return false;
        }
    }
    return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(at), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string repairedUTF8(std::string_view text) {
    if (isValidUTF8(text)) {
        return std::string(text);
    }
    std::string out;
    out.reserve(text.size() + 8);
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t length = validSequenceLength(text, i);
        if (length == 0) {
            // U+FFFD stands in for a single bad byte, and scanning resumes at the next one. An "a"
            // followed by a truncated E2 82 becomes "a" and two replacement characters, and valid
            // sequences after the damage survive.
            out.append("\xEF\xBF\xBD");
            ++i;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    return out;
}

bool isValidUTF8(std::string_view text) noexcept {
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t length = validSequenceLength(text, i);
        if (length == 0) {
            return false;
        }
        i += length;
    }
    return true;
}

std::string composed(std::string_view text) {
    if (!needsComposition(text)) {
        return std::string(text);
    }
    std::string out;
    icu::StringByteSink<std::string> sink(&out, static_cast<int32_t>(text.size()));
    UErrorCode status = U_ZERO_ERROR;
    // nfc() can't be null here: needsComposition answers true only after it obtained the instance.
    nfc()->normalizeUTF8(0, icu::StringPiece(text.data(), static_cast<int32_t>(text.size())), sink, nullptr,
                         status);
    return U_SUCCESS(status) ? out : std::string(text);
}

// An "e" followed by a combining acute accent (65 CC 81) equals the single letter (C3 A9). Two
// different ASCII texts can't become equal through composition, so they skip that work.
bool equal(std::string_view a, std::string_view b) {
    if (a == b) {
        return true;
    }
    if (isASCII(a) && isASCII(b)) {
        return false;
    }
    return composed(a) == composed(b);
}

// Yields equal in exactly the cases where equal() is true, so the two can be used together in one
// container.
std::strong_ordering plainCompare(std::string_view a, std::string_view b) {
    if (isASCII(a) && isASCII(b)) {
        return a <=> b;
    }
    // UTF-8 byte order is code point order.
    return composed(a) <=> composed(b);
}

// In malformed text just the letters A to Z change.
std::string lowercased(std::string_view text) {
    if (isASCII(text) || !isValidUTF8(text)) {
        return asciiMapped(text, 'A', 'Z', 'a' - 'A');
    }
    return caseMapped(text, &ucasemap_utf8ToLower);
}

std::string uppercased(std::string_view text) {
    if (isASCII(text) || !isValidUTF8(text)) {
        return asciiMapped(text, 'a', 'z', 'A' - 'a');
    }
    return caseMapped(text, &ucasemap_utf8ToUpper);
}

// Outside ASCII this differs from lowercased: folding turns "ß" into "ss", which lowercasing
// leaves alone.
std::string caseFolded(std::string_view text) {
    if (isASCII(text) || !isValidUTF8(text)) {
        return asciiMapped(text, 'A', 'Z', 'a' - 'A');
    }
    return caseMapped(text, &ucasemap_utf8FoldCase);
}

// The pieces are views into the argument, so its storage must outlive the result.
std::vector<std::string_view> characters(std::string_view text) {
    std::vector<std::string_view> out;
    const auto bytewise = [&] {
        for (std::size_t i = 0; i < text.size(); ++i) {
            // A carriage return and line feed form one piece, as they do in ICU's rules: "a\r\nb"
            // gives three pieces on either path.
            const bool crlf = text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
            out.push_back(text.substr(i, crlf ? 2 : 1));
            i += crlf ? 1 : 0;
        }
        return out;
    };
    if (isASCII(text) || !isValidUTF8(text)) {
        return bytewise();
    }
    UErrorCode status = U_ZERO_ERROR;
    UText* utext = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
    const std::unique_ptr<UText, decltype(&utext_close)> utextOwner(utext, &utext_close);
    // Declared after the owner of the UText, so the iterator is destroyed before the text it reads
    // is closed. ICU calls do nothing once status holds a failure, so the single test below covers
    // both steps.
    std::unique_ptr<icu::BreakIterator> breaks(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status) || !breaks) {
        return bytewise();
    }
    breaks->setText(utext, status);
    if (U_FAILURE(status)) {
        return bytewise();
    }
    // Positions in a UTF-8 UText are byte offsets, so they can cut the view directly.
    int32_t start = breaks->first();
    for (int32_t end = breaks->next(); end != icu::BreakIterator::DONE; start = end, end = breaks->next()) {
        out.push_back(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
    }
    return out;
}

std::string_view trimmingWhitespace(std::string_view text) {
    // Covers the tab and Unicode space separators, among them the no-break space U+00A0. Line
    // breaks are control characters and stay.
    const auto isWhitespace = [](UChar32 c) { return c == '\t' || u_charType(c) == U_SPACE_SEPARATOR; };
    if (!isValidUTF8(text)) {
        const auto first = text.find_first_not_of(" \t");
        if (first == std::string_view::npos) {
            return {};
        }
        return text.substr(first, text.find_last_not_of(" \t") - first + 1);
    }
    std::size_t start = 0;
    while (start < text.size()) {
        const auto [c, length] = decodeScalar(text, start);
        if (!isWhitespace(c)) {
            break;
        }
        start += length;
    }
    std::size_t end = text.size();
    while (end > start) {
        std::size_t previous = end - 1;
        // Steps back over continuation bytes (binary 10xxxxxx) to the lead byte: for a trailing
        // U+3000, stored as E3 80 80, it moves back two bytes before decoding.
        while (previous > start && (static_cast<unsigned char>(text[previous]) & 0xC0U) == 0x80U) {
            --previous;
        }
        if (!isWhitespace(decodeScalar(text, previous).first)) {
            break;
        }
        end = previous;
    }
    return text.substr(start, end - start);
}

bool containsControlCharacter(std::string_view text) noexcept {
    // Malformed text counts as containing one, which also meets decodeScalar's need for valid
    // input.
    if (!isValidUTF8(text)) {
        return true;
    }
    for (std::size_t offset = 0; offset < text.size();) {
        const auto [c, length] = decodeScalar(text, offset);
        const auto type = u_charType(c);
        // Format characters are included, so a zero-width joiner inside an emoji sequence is
        // reported, as are tabs and line breaks.
        if (type == U_CONTROL_CHAR || type == U_FORMAT_CHAR) {
            return true;
        }
        offset += length;
    }
    return false;
}

// Counts scalars, not visible characters: dropping one from "e" plus a combining accent leaves
// "e". Malformed text loses bytes instead, and a count beyond the length gives an empty view.
std::string_view droppingLastScalars(std::string_view text, std::size_t count) noexcept {
    if (!isValidUTF8(text)) {
        return text.substr(0, text.size() - std::min(count, text.size()));
    }
    std::size_t end = text.size();
    for (std::size_t dropped = 0; dropped < count && end > 0; ++dropped) {
        --end;
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0U) == 0x80U) {
            --end;
        }
    }
    return text.substr(0, end);
}

// Needs an end of at least 1 and at most the text's size, since 0 would wrap around. For "a€" and
// end 4 it returns 1.
std::size_t previousScalarStart(std::string_view text, std::size_t end) noexcept {
    std::size_t start = end - 1;
    while (start > 0 && end - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0U) == 0x80U) {
        --start;
    }
    // The sequence must finish exactly at the end position. For "a€" and end 3, the lead at 1
    // announces 3 bytes but 2 are spanned, so the answer is a step of one byte, 2.
    return validSequenceLength(text, start) == end - start ? start : end - 1;
}

// The inner pointer may stay null when ICU offers no collator; compare tests for that.
struct LocalizedStandardOrder::Collator {
    std::unique_ptr<icu::Collator> collator;
};

// The default locale is read once, at construction; a later change does not affect this object.
LocalizedStandardOrder::LocalizedStandardOrder()
    : LocalizedStandardOrder(icu::Locale::getDefault().getName()) {}

namespace {

/// The locale whose collation the file manager's order uses. The C and POSIX locales (which ICU
/// calls "en_US_POSIX") sort by code point, upper case before lower case: they take the root
/// collation instead, where case is the lesser difference it is everywhere else.
icu::Locale collationLocale(const std::string& localeName) {
    const icu::Locale locale(localeName.c_str());
    const std::string_view language = locale.getLanguage();
    if (language == "c" || language == "posix" || std::string_view(locale.getVariant()) == "POSIX") {
        return icu::Locale::getRoot();
    }
    return locale;
}

} // namespace

LocalizedStandardOrder::LocalizedStandardOrder(const std::string& localeName) {
    auto made = std::make_shared<Collator>();
    UErrorCode status = U_ZERO_ERROR;
    made->collator.reset(icu::Collator::createInstance(collationLocale(localeName), status));
    if (U_FAILURE(status) || !made->collator) {
        // A failed status would turn the second attempt into a no-op, so it is cleared before
        // falling back to the root collation.
        status = U_ZERO_ERROR;
        made->collator.reset(icu::Collator::createInstance(icu::Locale::getRoot(), status));
    }
    if (made->collator) {
        // Tertiary strength lets accents and case count. Numeric collation puts "file2" before
        // "file10", and normalization makes composed and decomposed spellings sort alike.
        made->collator->setStrength(icu::Collator::TERTIARY);
        made->collator->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, status);
        made->collator->setAttribute(UCOL_NORMALIZATION_MODE, UCOL_ON, status);
    }
    collator_ = std::move(made);
}

std::strong_ordering LocalizedStandardOrder::compare(std::string_view a, std::string_view b) const {
    if (collator_->collator && isValidUTF8(a) && isValidUTF8(b)) {
        UErrorCode status = U_ZERO_ERROR;
        const UCollationResult result = collator_->collator->compareUTF8(
            icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
            icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), status);
        // A tie is not final, because the collator can call different texts equal. With numeric
        // collation "a1" and "a01" tie; plainCompare then puts "a01" first, since "0" sorts before
        // "1". Malformed text, a missing collator and ICU failures take the same way.
        if (U_SUCCESS(status) && result != UCOL_EQUAL) {
            return result == UCOL_LESS ? std::strong_ordering::less : std::strong_ordering::greater;
        }
    }
    return plainCompare(a, b);
}

} // namespace td::text
