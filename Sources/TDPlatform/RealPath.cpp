#include "TDPlatform/RealPath.hpp"

#include <array>
#include <charconv>
#include <cstdlib>
#include <fcntl.h>
#include <linux/openat2.h>
#include <memory>
#include <string_view>
#include <sys/syscall.h>
#include <unistd.h>
#include <utility>

namespace td {
namespace {

struct FreeDeleter {
    void operator()(char* pointer) const noexcept { std::free(pointer); }
};

/// The C library's walk: every component looked at in turn, each link read and followed.
std::optional<std::string> walkedRealPath(const std::string& path) {
    const std::unique_ptr<char, FreeDeleter> resolved(::realpath(path.c_str(), nullptr));
    if (!resolved) {
        return std::nullopt;
    }
    return std::string(resolved.get());
}

/// The kernel's name of an open descriptor, from /proc; none when /proc cannot tell it for sure
/// (not mounted, a name too long for the buffer, or an item unlinked since it was opened, whose
/// name the kernel marks with " (deleted)").
std::optional<std::string> nameOfDescriptor(int fd) {
    constexpr std::string_view prefix = "/proc/self/fd/";
    std::array<char, 40> link{};
    prefix.copy(link.data(), prefix.size());
    std::to_chars(link.data() + prefix.size(), link.data() + link.size() - 1, fd);
    std::array<char, 4097> name{};
    const ssize_t length = ::readlink(link.data(), name.data(), name.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= name.size() || name[0] != '/') {
        return std::nullopt;
    }
    std::string result(name.data(), static_cast<std::size_t>(length));
    if (result.ends_with(" (deleted)")) {
        return std::nullopt;
    }
    return result;
}

/// Whether `path` is absolute and holds no empty, "." or ".." component: then, when no link
/// lies on the way, it is its own real path.
bool isPlainAbsolute(std::string_view path) {
    if (path == "/") {
        return true;
    }
    if (!path.starts_with('/') || path.ends_with('/') || path.find('\0') != std::string_view::npos) {
        return false;
    }
    std::size_t start = 1;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view piece = path.substr(start, end - start);
        if (piece.empty() || piece == "." || piece == "..") {
            return false;
        }
        start = end + 1;
    }
    return true;
}

/// The item at `path` when the kernel finds it without meeting a symbolic link anywhere on the
/// way; an invalid handle otherwise, also where it cannot tell (a kernel without this lookup).
UniqueFd openedWithoutLinks(const std::string& path) {
    open_how how{};
    how.flags = O_PATH | O_CLOEXEC;
    how.resolve = RESOLVE_NO_SYMLINKS;
    return UniqueFd(static_cast<int>(::syscall(SYS_openat2, AT_FDCWD, path.c_str(), &how, sizeof how)));
}

} // namespace

std::optional<ResolvedItem> resolvedItem(const std::string& path) {
    if (isPlainAbsolute(path)) {
        if (UniqueFd item = openedWithoutLinks(path)) {
            return ResolvedItem{path, std::move(item)};
        }
    }
    // One lookup by the kernel, which follows every link on the way, then the name it keeps for
    // what it found: the same answer as a walk of the components, at the cost of one open.
    UniqueFd item(::open(path.c_str(), O_PATH | O_CLOEXEC));
    if (!item) {
        return std::nullopt;
    }
    if (auto name = nameOfDescriptor(item.get())) {
        return ResolvedItem{std::move(*name), std::move(item)};
    }
    if (auto walked = walkedRealPath(path)) {
        return ResolvedItem{std::move(*walked), UniqueFd()};
    }
    return std::nullopt;
}

std::optional<std::string> realPath(const std::string& path) {
    if (auto item = resolvedItem(path)) {
        return std::move(item->path);
    }
    return std::nullopt;
}

} // namespace td
