/*
 * Multiplies the free block count by the block size and caps the product at the largest signed
 * 64-bit value.
 */
#include "TDPlatform/VolumeSpace.hpp"

#include <limits>
#include <sys/statvfs.h>

namespace td {

std::optional<std::int64_t> availableBytes(const std::string& path) noexcept {
    struct statvfs volume {};
    if (::statvfs(path.c_str(), &volume) != 0) {
        return std::nullopt;
    }
    const auto blockSize =
        static_cast<unsigned long long>(volume.f_frsize != 0 ? volume.f_frsize : volume.f_bsize);
    const auto blocks = static_cast<unsigned long long>(volume.f_bavail);
    constexpr auto largest = static_cast<unsigned long long>(std::numeric_limits<std::int64_t>::max());
    // Dividing first avoids overflow in the product: with 4096-byte blocks, a count above
    // 2251799813685247 gives the cap.
    if (blockSize != 0 && blocks > largest / blockSize) {
        return std::numeric_limits<std::int64_t>::max();
    }
    return static_cast<std::int64_t>(blocks * blockSize);
}

} // namespace td
