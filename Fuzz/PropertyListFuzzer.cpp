// Property lists of every form (binary, XML in UTF-8 or UTF-16, the old text form): reading must
// return, whatever the bytes, without a crash, an abort or a sanitizer finding.

#include "TDPlatform/PropertyList.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)td::propertyList::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
