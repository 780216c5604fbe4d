#pragma once
// Small fixtures for the helper's tests: who owns what in a temporary tree, and running a piece
// of code in a forked child under another user (the tests themselves run as root).

#include "Support/ChildProcess.hpp"

#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>

namespace td::testing {

inline constexpr unsigned nobody = 65534;

struct Ownership {
    unsigned uid = 0;
    unsigned gid = 0;
    friend bool operator==(const Ownership&, const Ownership&) = default;
};

/// The owner of the item itself (a link is not followed); none when nothing is there.
inline std::optional<Ownership> ownerOf(const std::string& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
        return std::nullopt;
    }
    return Ownership{status.st_uid, status.st_gid};
}

inline unsigned accessOf(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 ? (status.st_mode & 07777) : 0;
}

} // namespace td::testing
