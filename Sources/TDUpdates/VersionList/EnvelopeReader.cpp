/*
 * Extracts the payload and signature bytes from a signed envelope, a JSON object that also carries
 * a format number. A hand-written single pass handles the common form without building a JSON
 * tree, and whatever it declines goes to the full parser. Both routes end in the same strict
 * base64 decoding. The signature is only decoded here, not checked against the payload.
 */
#include "TDUpdates/VersionList/EnvelopeReader.hpp"

#include "TDUpdates/VersionList/Base64.hpp"
#include "TDUpdates/VersionList/JSONReading.hpp"

#include <array>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace td {
namespace {

/// The one-pass reading of the common form. It answers only for texts that are JSON objects of
/// exactly the three members with plain values; for any other text it gives up (none), and the
/// parser decides.
class OnePassReader {
public:
    // Keeps a view, so the text must outlive the reader. Reading moves the position forward and
    // never resets it, so one reader serves one read.
    explicit OnePassReader(std::string_view text) : text_(text) {}

    /// The payload's and signature's base64 texts, when the text has the common form.
    std::optional<std::pair<std::string, std::string>> read() {
        skipWhitespace();
        if (!consume('{')) {
            return std::nullopt;
        }
        std::optional<std::string> payload, signature;
        bool hasFormat = false;
        // Members may come in any order. A repeated or unknown name lands in the last branch and
        // gives up, which leaves the treatment of such objects to the parser. A trailing comma
        // gives up too, because the next round finds "}" where a name must start.
        do {
            skipWhitespace();
            const auto name = plainName();
            skipWhitespace();
            if (!name || !consume(':')) {
                return std::nullopt;
            }
            skipWhitespace();
            if (*name == "format" && !hasFormat) {
                if (!integer()) {
                    return std::nullopt;
                }
                hasFormat = true;
            } else if (*name == "payload" && !payload) {
                payload = base64Text();
                if (!payload) {
                    return std::nullopt;
                }
            } else if (*name == "signature" && !signature) {
                signature = base64Text();
                if (!signature) {
                    return std::nullopt;
                }
            } else {
                return std::nullopt;
            }
            skipWhitespace();
        } while (consume(','));
        if (!consume('}')) {
            return std::nullopt;
        }
        skipWhitespace();
        // Requires the end of the text, so anything after the closing brace gives up, and requires
        // that all three members were seen.
        if (position_ != text_.size() || !hasFormat || !payload || !signature) {
            return std::nullopt;
        }
        return std::pair{std::move(*payload), std::move(*signature)};
    }

private:
    bool consume(char c) {
        if (position_ < text_.size() && text_[position_] == c) {
            ++position_;
            return true;
        }
        return false;
    }

    void skipWhitespace() {
        while (position_ < text_.size() && (text_[position_] == ' ' || text_[position_] == '\t' ||
                                            text_[position_] == '\n' || text_[position_] == '\r')) {
            ++position_;
        }
    }

    /// A member name of printable ASCII without escapes.
    std::optional<std::string_view> plainName() {
        if (!consume('"')) {
            return std::nullopt;
        }
        const std::size_t start = position_;
        while (position_ < text_.size() && text_[position_] != '"') {
            const char c = text_[position_];
            // With a signed char, bytes from 0x80 up are negative and fail the first test; with an
            // unsigned char they fail the second. Either way non-ASCII names are left to the
            // parser.
            if (c < 0x20 || c > 0x7E || c == '\\') {
                return std::nullopt;
            }
            ++position_;
        }
        if (!consume('"')) {
            return std::nullopt;
        }
        // The position is already past the closing quote, hence the minus one. For "format" the
        // view covers just the six letters.
        return text_.substr(start, position_ - start - 1);
    }

    /// A non-negative integer of at most 18 digits without a leading zero, followed by no fraction
    /// or exponent.
    bool integer() {
        const std::size_t start = position_;
        while (position_ < text_.size() && text_[position_] >= '0' && text_[position_] <= '9') {
            ++position_;
        }
        const std::size_t digits = position_ - start;
        // Any 18-digit number fits 64 signed bits, so no overflow check is needed. "0" passes,
        // "01" does not, and "-1" has no leading digit and is left to the parser.
        if (digits == 0 || digits > 18 || (digits > 1 && text_[start] == '0')) {
            return false;
        }
        // The next character must be able to follow a finished number, so "1.5" and "1e3" stop at
        // "." and "e" and give up.
        return position_ == text_.size() || text_[position_] == ',' || text_[position_] == '}' ||
               text_[position_] == ' ' || text_[position_] == '\t' || text_[position_] == '\n' ||
               text_[position_] == '\r';
    }

    static constexpr std::array<bool, 256> base64Characters = [] {
        std::array<bool, 256> table{};
        for (const char c :
             std::string_view("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=")) {
            table[static_cast<unsigned char>(c)] = true;
        }
        return table;
    }();

    // The cast keeps the index within 0 to 255 where char is signed.
    static bool isBase64Character(char c) { return base64Characters[static_cast<unsigned char>(c)]; }

    /// A string of base64 characters, where "/" may be written "\/".
    std::optional<std::string> base64Text() {
        if (!consume('"')) {
            return std::nullopt;
        }
        std::string out;
        // The result is never longer than the remaining text, so appending does not reallocate.
        out.reserve(text_.size() - position_);
        while (position_ < text_.size()) {
            const std::size_t start = position_;
            while (position_ < text_.size() && isBase64Character(text_[position_])) {
                ++position_;
            }
            // Copies a whole run at once, then looks at what ended it: a quote finishes the
            // string, "\/" adds one slash, and anything else gives up. The text ab\/c= is copied
            // as "ab", "/" and "c=". Where "=" may stand is left to the base64 decoder.
            out.append(text_.substr(start, position_ - start));
            if (position_ >= text_.size()) {
                break;
            }
            if (text_[position_] == '"') {
                ++position_;
                return out;
            }
            if (text_[position_] != '\\' || position_ + 1 >= text_.size() || text_[position_ + 1] != '/') {
                return std::nullopt;
            }
            out += '/';
            position_ += 2;
        }
        return std::nullopt;
    }

    std::string_view text_;
    std::size_t position_ = 0;
};

std::optional<EnvelopeContents> decodedContents(std::string_view payload, std::string_view signature) {
    auto payloadBytes = base64::decoded(payload);
    auto signatureBytes = base64::decoded(signature);
    if (!payloadBytes || !signatureBytes) {
        return std::nullopt;
    }
    return EnvelopeContents{std::move(*payloadBytes), std::move(*signatureBytes)};
}

} // namespace

std::optional<EnvelopeContents> readEnvelope(ByteView text) {
    if (const auto texts = OnePassReader(textOf(text)).read()) {
        // A base64 failure is final and does not fall back to the parser, which would extract the
        // same two strings and fail on them as well.
        return decodedContents(texts->first, texts->second);
    }
    return readEnvelopeWithParser(text);
}

std::optional<EnvelopeContents> readEnvelopeWithParser(ByteView text) {
    using nlohmann::json;
    // With exceptions turned off, malformed text yields a discarded value instead of a throw. That
    // value is not an object, so the object check below rejects it.
    const json envelope = json::parse(text.begin(), text.end(), nullptr, false);
    try {
        const strictjson::NlohmannValue object = strictjson::object(strictjson::NlohmannValue(envelope));
        // The envelope's own format is required but not judged.
        strictjson::integer(strictjson::requiredMember(object, "format"));
        const auto payload = strictjson::requiredMember(object, "payload");
        const auto signature = strictjson::requiredMember(object, "signature");
        // A member of another type gives none here, the same answer as a missing member, whose
        // exception is caught below.
        if (!payload.isString() || !signature.isString()) {
            return std::nullopt;
        }
        return decodedContents(payload.string(), signature.string());
    } catch (const json::exception&) {
        return std::nullopt;
    }
}

} // namespace td
