#include "TDPlatform/ErrorText.hpp"

#include <array>
#include <cstring>

namespace td {
namespace {

// strerror_r comes in two forms: the GNU one returns the text, the POSIX one fills the buffer.
[[maybe_unused]] std::string fromResult(const char* text, const char* /*buffer*/, int /*errorNumber*/) {
    return text;
}

[[maybe_unused]] std::string fromResult(int result, const char* buffer, int errorNumber) {
    return result == 0 ? std::string(buffer) : "Unknown error " + std::to_string(errorNumber);
}

} // namespace

std::string errorText(int errorNumber) {
    std::array<char, 256> buffer{};
    return fromResult(::strerror_r(errorNumber, buffer.data(), buffer.size()), buffer.data(), errorNumber);
}

} // namespace td
