// The reader of the old text form of property lists: it must return whatever the text, and every
// text it reads out must be valid UTF-8.

#include "TDPlatform/OpenStepPropertyList.hpp"
#include "TDPlatform/UnicodeText.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

namespace {

bool textsAreUTF8(const td::PlistValue& value) {
    if (const auto* text = value.string()) {
        return td::text::isValidUTF8(*text);
    }
    if (const auto* array = value.array()) {
        for (const auto& item : *array) {
            if (!textsAreUTF8(item)) {
                return false;
            }
        }
    }
    if (const auto* dictionary = value.dictionary()) {
        for (const auto& [key, item] : *dictionary) {
            if (!td::text::isValidUTF8(key) || !textsAreUTF8(item)) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto value =
        td::openStepPropertyList::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (value && !textsAreUTF8(*value)) {
        std::abort();
    }
    return 0;
}
