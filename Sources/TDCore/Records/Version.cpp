/*
 * Reads version numbers from free-form text and orders them. Parsing and display both start from
 * the trimmed characters without a leading "v", but parsing yields integers while display keeps
 * the original spelling. Full comparison and the release order share one loop that reads missing
 * components as zero, and the hash drops trailing zeros to agree with it.
 */
#include "TDCore/Records/Version.hpp"

#include "TDPlatform/UnicodeText.hpp"

#include <algorithm>
#include <limits>

namespace td {
namespace {

constexpr std::int64_t largest = std::numeric_limits<std::int64_t>::max();

bool isASCIIDigit(std::string_view character) {
    // A character can span several bytes; a longer one is not a digit, whatever byte it starts
    // with.
    return character.size() == 1 && character[0] >= '0' && character[0] <= '9';
}

/// The characters of a trimmed text without one leading "v" or "V".
std::vector<std::string_view> versionCharacters(std::string_view raw) {
    auto characters = text::characters(text::trimmingWhitespace(raw));
    if (!characters.empty() && (characters.front() == "v" || characters.front() == "V")) {
        characters.erase(characters.begin());
    }
    return characters;
}

std::int64_t appendDigit(std::int64_t value, char digit) {
    const std::int64_t d = digit - '0';
    // Tests before multiplying, since signed overflow is undefined. 922337203685477580 followed by
    // 7 still fits exactly; followed by 8 it gives the largest value, and further digits leave it
    // there.
    if (value > (largest - d) / 10) {
        return largest;
    }
    return value * 10 + d;
}

std::int64_t componentAt(const std::vector<std::int64_t>& components, std::size_t index) {
    return index < components.size() ? components[index] : 0;
}

int compareHeads(const std::vector<std::int64_t>& a, const std::vector<std::int64_t>& b, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        const auto x = componentAt(a, i);
        const auto y = componentAt(b, i);
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    return 0;
}

} // namespace

std::optional<Version> Version::parse(std::string_view raw) {
    std::vector<std::int64_t> components;
    bool inRun = false;
    std::int64_t run = 0;
    for (const auto character : versionCharacters(raw)) {
        if (isASCIIDigit(character)) {
            // The first digit after a dot starts again from zero.
            run = appendDigit(inRun ? run : 0, character[0]);
            inRun = true;
        } else if (character == "." && inRun) {
            components.push_back(run);
            inRun = false;
        } else {
            // A dot with no digits before it also ends the number: "1..2" parses as 1, and ".5" as
            // nothing.
            break;
        }
    }
    // A number that ends in a digit has its last run still pending; after "2." it is already
    // stored.
    if (inRun) {
        components.push_back(run);
    }
    if (components.empty()) {
        return std::nullopt;
    }
    return Version(std::move(components));
}

std::optional<std::string> Version::display(std::string_view raw) {
    std::string prefix;
    for (const auto character : versionCharacters(raw)) {
        if (!isASCIIDigit(character) && character != ".") {
            break;
        }
        prefix.append(character);
    }
    // A lone "." becomes empty here and so yields no display text.
    if (!prefix.empty() && prefix.back() == '.') {
        prefix.pop_back();
    }
    if (prefix.empty()) {
        return std::nullopt;
    }
    return prefix;
}

int Version::compare(const Version& a, const Version& b) noexcept {
    return compareHeads(a.components_, b.components_, std::max(a.components_.size(), b.components_.size()));
}

int Version::releaseOrder(const Version& a, const Version& b) {
    const std::size_t k = std::max<std::size_t>(3, std::min(a.components_.size(), b.components_.size()));
    return compareHeads(a.components_, b.components_, k);
}

Version Version::alignedYear(const Version& a, const Version& b) {
    if (a.components_.empty() || b.components_.empty()) {
        return a;
    }
    const auto first = a.components_.front();
    const auto other = b.components_.front();
    Version aligned = a;
    // 2024 beside 23 becomes 24, and 24 beside 2023 becomes 2024; other pairs leave the copy
    // unchanged.
    if (first >= 2000 && first <= 2099 && other >= 0 && other <= 99) {
        aligned.components_.front() = first - 2000;
    } else if (first <= 99 && other >= 2000 && other <= 2099) {
        aligned.components_.front() = first + 2000;
    }
    return aligned;
}

std::string Version::description() const {
    std::string out;
    for (std::size_t i = 0; i < components_.size(); ++i) {
        if (i > 0) {
            out.push_back('.');
        }
        out.append(std::to_string(components_[i]));
    }
    return out;
}

std::size_t Version::hashValue() const noexcept {
    std::size_t length = components_.size();
    // 1.2 and 1.2.0 are equal, so they must hash alike.
    while (length > 0 && components_[length - 1] == 0) {
        --length;
    }
    std::size_t seed = std::hash<std::size_t>{}(length);
    for (std::size_t i = 0; i < length; ++i) {
        seed ^=
            std::hash<std::int64_t>{}(components_[i]) + 0x9e3779b97f4a7c15ULL + (seed << 6U) + (seed >> 2U);
    }
    return seed;
}

} // namespace td
