/*
 * Picks a free file name by adding " (N)" before the extension, and takes such a number off again.
 * Both directions split the name with nameParts and rebuild it with sibling, so the folder and
 * extension stay as they were. The disk is reached only through the caller's `exists`.
 */
#include "TDCore/Moving/UniqueName.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace td::UniqueName {
namespace {

struct NameParts {
    std::string stem;
    std::string extension;
};

NameParts nameParts(const FileURL& url) {
    // Without an extension the whole last component is the stem; otherwise "Synth.vst3" splits
    // into "Synth" and "vst3".
    NameParts parts{url.lastPathComponent(), url.pathExtension()};
    if (!parts.extension.empty()) {
        parts.stem = url.lastComponentWithoutExtension();
    }
    return parts;
}

FileURL sibling(const FileURL& url, std::string_view stem, std::string_view extension) {
    std::string name(stem);
    if (!extension.empty()) {
        name.append(".").append(extension);
    }
    return url.parent().appending(name);
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

/// Whether `text` holds a line terminator, which a name part of a numbered name may not contain.
bool hasLineTerminator(std::string_view text) {
    // The last three take several bytes in UTF-8, so the search is for strings, not single
    // characters.
    constexpr std::array<std::string_view, 7> terminators{"\n",     "\v",     "\f",    "\r",
                                                          "\u0085", "\u2028", "\u2029"};
    for (const auto terminator : terminators) {
        if (text.find(terminator) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

/// The name before " (N)" when `stem` is a non-empty name, one blank and a number from 2 up
/// without leading zeros in parentheses.
std::optional<std::string_view> unnumberedStem(std::string_view stem) {
    if (!stem.ends_with(')')) {
        return std::nullopt;
    }
    // "Synth (12)" gives the body "Synth (12", the digits "12", the head "Synth (" and the name
    // "Synth".
    const std::string_view body = stem.substr(0, stem.size() - 1);
    std::size_t digitsStart = body.size();
    while (digitsStart > 0 && isDigit(body[digitsStart - 1])) {
        --digitsStart;
    }
    const std::string_view digits = body.substr(digitsStart);
    // The digits are judged as text, so a long number cannot overflow: "2" and "10" pass, "1" and
    // "02" do not.
    const bool validNumber = digits.size() == 1 ? digits[0] >= '2' : !digits.empty() && digits[0] != '0';
    const std::string_view head = body.substr(0, digitsStart);
    if (!validNumber || !head.ends_with(" (")) {
        return std::nullopt;
    }
    const std::string_view name = head.substr(0, head.size() - 2);
    if (name.empty() || hasLineTerminator(name)) {
        return std::nullopt;
    }
    return name;
}

} // namespace

FileURL available(const FileURL& url, const std::function<bool(const FileURL&)>& exists) {
    if (!exists(url)) {
        return url;
    }
    const NameParts parts = nameParts(url);
    // A number already in the name is kept: if "A (2)" is taken, "A (2) (2)" is tried next. The
    // loop ends only once `exists` answers false.
    for (std::uint64_t number = 2;; ++number) {
        const FileURL candidate =
            sibling(url, parts.stem + " (" + std::to_string(number) + ")", parts.extension);
        if (!exists(candidate)) {
            return candidate;
        }
    }
}

FileURL withoutNumber(const FileURL& url) {
    const NameParts parts = nameParts(url);
    const auto name = unnumberedStem(parts.stem);
    // One number comes off per call, so "A (2) (3)" becomes "A (2)".
    return name ? sibling(url, *name, parts.extension) : url;
}

} // namespace td::UniqueName
