#include "TDPlatform/RealPath.hpp"

#include <cstdlib>
#include <memory>

namespace td {
namespace {

struct FreeDeleter {
    void operator()(char* pointer) const noexcept { std::free(pointer); }
};

} // namespace

std::optional<std::string> realPath(const std::string& path) {
    const std::unique_ptr<char, FreeDeleter> resolved(::realpath(path.c_str(), nullptr));
    if (!resolved) {
        return std::nullopt;
    }
    return std::string(resolved.get());
}

} // namespace td
