#include "TDCore/Catalog/ProductNamer.hpp"

#include "TDCore/Catalog/SuffixPattern.hpp"
#include "TDPlatform/CharacterProperties.hpp"
#include "TDPlatform/UnicodeText.hpp"

namespace td::ProductNamer {
namespace {

const SuffixPattern& variantSuffix() {
    static const SuffixPattern pattern(R"((?i)\s*\((mono|stereo|sc|sc mono|sc stereo|m|s|ms)\)$)", ")");
    return pattern;
}

const SuffixPattern& buildSuffix() {
    static const SuffixPattern pattern(R"((?i)(au64|_x64|\s+x64)$)", "4");
    return pattern;
}

bool isDroppedFromKey(char c) noexcept {
    return c == ' ' || (c >= '\t' && c <= '\r') || c == '_' || c == '-';
}

} // namespace

std::string cleanName(std::string_view name) {
    std::string current(name);
    while (true) {
        std::string_view next = current;
        const auto withoutVariant = variantSuffix().removingMatch(next);
        if (withoutVariant) {
            next = *withoutVariant;
        }
        const auto withoutBuild = buildSuffix().removingMatch(next);
        if (withoutBuild) {
            next = *withoutBuild;
        }
        next = text::trimmingWhitespace(next);
        if (next == current) {
            return current;
        }
        current = std::string(next);
    }
}

std::string nameKey(std::string_view name) {
    std::string out;
    if (text::isASCII(name)) {
        out.reserve(name.size());
        for (const char c : name) {
            if (!isDroppedFromKey(c)) {
                out.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
            }
        }
        return out;
    }
    const std::string lowered = text::lowercased(name);
    out.reserve(lowered.size());
    for (const std::string_view character : text::characters(lowered)) {
        if (character != "_" && character != "-" && !text::isWhitespace(character)) {
            out.append(character);
        }
    }
    return text::composed(out);
}

std::string productKey(const BundleRecord& record) {
    return nameKey(cleanName(record.fileStem));
}

std::string displayName(const BundleRecord& record) {
    if (record.format == PluginFormat::au && !record.auNames.empty()) {
        const std::string_view first = record.auNames.front();
        const auto colon = first.find(':');
        if (colon != std::string_view::npos) {
            const auto product = text::trimmingWhitespace(first.substr(colon + 1));
            if (!product.empty()) {
                return std::string(product);
            }
        }
    }
    return cleanName(record.fileStem);
}

} // namespace td::ProductNamer
