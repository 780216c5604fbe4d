// The suffix rules of product names and vendor slugs, scanned by hand from the end of the text:
// on any text they must give what the regular expressions that describe them give.

#include "TDCore/Catalog/ProductNamer.hpp"
#include "TDCore/Catalog/VendorResolver.hpp"
#include "TDPlatform/RegularExpression.hpp"
#include "TDPlatform/UnicodeText.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

std::string cleanNameByPatterns(std::string_view name) {
    static const td::RegularExpression variant(R"((?i)\s*\((mono|stereo|sc|sc mono|sc stereo|m|s|ms)\)$)");
    static const td::RegularExpression build(R"((?i)(au64|_x64|\s+x64)$)");
    std::string current(name);
    while (true) {
        std::string next(
            td::text::trimmingWhitespace(build.replacingMatches(variant.replacingMatches(current, ""), "")));
        if (next == current) {
            return current;
        }
        current = std::move(next);
    }
}

std::string slugByPattern(std::string_view name) {
    static const td::RegularExpression suffix(R"((?i),?\s+(llc|inc\.?|ltd\.?|gmbh|ab|co\.?)$)");
    // A final U+0001, which the slug drops, keeps the slug from finding a suffix of its own.
    return td::VendorResolver::slug(suffix.replacingMatches(name, "") + "\x01");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The patterns take time quadratic in runs of blanks: keep their side of the comparison short.
    if (size > 512) {
        return 0;
    }
    const std::string_view name(reinterpret_cast<const char*>(data), size);
    if (td::ProductNamer::cleanName(name) != cleanNameByPatterns(name) ||
        td::VendorResolver::slug(name) != slugByPattern(name)) {
        std::abort();
    }
    return 0;
}
