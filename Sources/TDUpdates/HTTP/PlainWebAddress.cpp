#include "TDUpdates/HTTP/URLParsers.hpp"

#include <array>
#include <cstdint>

namespace td::urlparsing {
namespace {

constexpr std::size_t longestPlainAddress = 4096;

/// What a character may be in a plain address, as bits.
enum CharacterClass : std::uint8_t {
    letter = 1,
    digit = 2,
    hexDigit = 4,
    /// Unreserved characters, sub-delimiters, ":", "@" and "/": what a path holds unescaped.
    pathCharacter = 8,
    /// Also "?", which a query and a fragment hold.
    queryCharacter = 16,
};

constexpr std::array<std::uint8_t, 256> characterClasses = [] {
    std::array<std::uint8_t, 256> table{};
    const auto add = [&](std::string_view characters, std::uint8_t bits) {
        for (const char c : characters) {
            table[static_cast<unsigned char>(c)] |= bits;
        }
    };
    const std::string_view letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    const std::string_view digits = "0123456789";
    add(letters, letter | pathCharacter | queryCharacter);
    add(digits, digit | hexDigit | pathCharacter | queryCharacter);
    add("ABCDEFabcdef", hexDigit);
    add("-._~!$&'()*+,;=:@/", pathCharacter | queryCharacter);
    add("?", queryCharacter);
    return table;
}();

bool is(char c, std::uint8_t bits) {
    return (characterClasses[static_cast<unsigned char>(c)] & bits) != 0;
}
bool isHostCharacter(char c) {
    return is(c, letter | digit) || c == '-' || c == '.';
}

/// Reads the text from `at` up to the end or to the first character outside `allowed` that is no
/// "%" with two hex digits; the end of the component when it is the end of the text or a `stop`,
/// none when it is anything else.
std::optional<std::size_t> componentEnd(std::string_view text, std::size_t at, std::uint8_t allowed,
                                        std::string_view stops) {
    while (at < text.size()) {
        const char c = text[at];
        if (is(c, allowed)) {
            ++at;
        } else if (c == '%' && at + 2 < text.size() && is(text[at + 1], hexDigit) &&
                   is(text[at + 2], hexDigit)) {
            at += 3;
        } else {
            break;
        }
    }
    if (at < text.size() && stops.find(text[at]) == std::string_view::npos) {
        return std::nullopt;
    }
    return at;
}

/// Whether a path has a "." or ".." segment, which the parser would remove.
bool hasDotSegment(std::string_view path) {
    std::size_t start = 0;
    while (start < path.size()) {
        std::size_t end = path.find('/', start + 1);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        const auto segment = path.substr(start + 1, end - start - 1);
        if (segment == "." || segment == "..") {
            return true;
        }
        start = end;
    }
    return false;
}

/// "http" or "https" in any letter case, lower-cased; none for another scheme.
std::optional<std::string> webScheme(std::string_view text) {
    std::string scheme;
    for (const char c : text) {
        scheme += asciiLowercased(c);
    }
    if (scheme != "http" && scheme != "https") {
        return std::nullopt;
    }
    return scheme;
}

/// A port of one to five digits without a leading zero, from 1 to 65535.
std::optional<int> plainPort(std::string_view digits) {
    if (digits.empty() || digits.size() > 5 || digits[0] == '0') {
        return std::nullopt;
    }
    int value = 0;
    for (const char c : digits) {
        if (!is(c, digit)) {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    if (value > 65535) {
        return std::nullopt;
    }
    return value;
}

} // namespace

std::optional<URL> plainWebAddress(std::string_view text) {
    if (text.size() > longestPlainAddress) {
        return std::nullopt;
    }
    const auto separator = text.find("://");
    if (separator == std::string_view::npos || separator > 5) {
        return std::nullopt;
    }
    auto scheme = webScheme(text.substr(0, separator));
    if (!scheme) {
        return std::nullopt;
    }
    const std::size_t hostStart = separator + 3;
    std::size_t at = hostStart;
    // A host starting with a digit may be read as a number ("0x7f.1", "127.1").
    if (at == text.size() || !is(text[at], letter)) {
        return std::nullopt;
    }
    while (at < text.size() && isHostCharacter(text[at])) {
        ++at;
    }
    const std::string_view host = text.substr(hostStart, at - hostStart);
    std::optional<int> port;
    if (at < text.size() && text[at] == ':') {
        const std::size_t portStart = at + 1;
        at = portStart;
        while (at < text.size() && is(text[at], digit)) {
            ++at;
        }
        port = plainPort(text.substr(portStart, at - portStart));
        if (!port) {
            return std::nullopt;
        }
    }
    const std::size_t authorityEnd = at;
    if (at < text.size() && text[at] != '/' && text[at] != '?' && text[at] != '#') {
        return std::nullopt;
    }
    const auto pathEnd = componentEnd(text, at, pathCharacter, "?#");
    if (!pathEnd) {
        return std::nullopt;
    }
    const std::string_view path = text.substr(at, *pathEnd - at);
    if (hasDotSegment(path)) {
        return std::nullopt;
    }
    at = *pathEnd;
    std::optional<std::string_view> query;
    if (at < text.size() && text[at] == '?') {
        const auto end = componentEnd(text, at + 1, queryCharacter, "#");
        if (!end || *end == at + 1) {
            return std::nullopt;
        }
        query = text.substr(at + 1, *end - at - 1);
        at = *end;
    }
    std::optional<std::string_view> fragment;
    if (at < text.size()) {
        const auto end = componentEnd(text, at + 1, queryCharacter, "");
        if (!end || *end == at + 1) {
            return std::nullopt;
        }
        fragment = text.substr(at + 1);
    }

    URL url;
    url.text_.reserve(text.size() + 1);
    url.text_.append(*scheme).append(text.substr(separator, authorityEnd - separator));
    url.text_.append(path.empty() ? "/" : path).append(text.substr(*pathEnd));
    url.scheme_ = std::move(*scheme);
    url.host_ = host;
    url.port_ = port;
    url.path_ = path.empty() ? "/" : path;
    if (query) {
        url.query_ = std::string(*query);
    }
    if (fragment) {
        url.fragment_ = std::string(*fragment);
    }
    return url;
}

} // namespace td::urlparsing
