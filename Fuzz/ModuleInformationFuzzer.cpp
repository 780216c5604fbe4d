// The class identifiers of a VST3 module information text, found by a hand-written scan: any text
// must give an answer, and it must be the one of the regular expression that describes the scan.

#include "TDCore/Scanning/BundleReader.hpp"
#include "TDPlatform/RegularExpression.hpp"
#include "TDPlatform/UnicodeText.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::vector<std::string> classIDsByPattern(std::string_view text) {
    static const td::RegularExpression pattern(R"re("CID"\s*:\s*"([0-9A-Fa-f]{32})")re");
    std::vector<std::string> found;
    for (const auto& [start, end] : pattern.matchRanges(text)) {
        // The match ends with the 32 digits and a closing quote.
        found.push_back(td::text::uppercased(text.substr(end - 33, 32)));
    }
    return found;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!td::text::isValidUTF8(text)) {
        return 0; // the reader takes only UTF-8 text
    }
    if (td::BundleReader::vst3ClassIDsInText(text) != classIDsByPattern(text)) {
        std::abort();
    }
    return 0;
}
