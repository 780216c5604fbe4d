// The architectures of the first bytes of an executable: any bytes must give an answer, and an
// answer other than nothing needs a Mach-O magic number and eight bytes at least.

#include "TDCore/Scanning/MachOHeader.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto architectures = td::MachOHeader::architectures(bytes);
    const bool magic = bytes.starts_with("\xCA\xFE\xBA\xBE") || bytes.starts_with("\xCA\xFE\xBA\xBF") ||
                       bytes.starts_with("\xCE\xFA\xED\xFE") || bytes.starts_with("\xCF\xFA\xED\xFE");
    if (!architectures.empty() && (!magic || size < 8)) {
        std::abort();
    }
    return 0;
}
