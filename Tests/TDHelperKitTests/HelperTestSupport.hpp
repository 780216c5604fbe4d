#pragma once
// Small fixtures for the helper's tests: who owns what in a temporary tree, and running a piece
// of code in a forked child under another user (the tests themselves run as root).

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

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

/// Runs `body` in a child process that has dropped to `uid` and `gid` (no supplementary
/// groups) and returns the text it produced; "!" and a reason when it could not.
inline std::string runAs(unsigned uid, unsigned gid, const std::function<std::string()>& body) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        return "!pipe";
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        std::string out;
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) {
            out = "!setuid";
        } else {
            try {
                out = body();
            } catch (const std::exception& error) {
                out = std::string("!") + error.what();
            }
        }
        std::size_t sent = 0;
        while (sent < out.size()) {
            const auto n = ::write(fds[1], out.data() + sent, out.size() - sent);
            if (n <= 0) {
                break;
            }
            sent += static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string result;
    char buffer[4096];
    for (;;) {
        const auto n = ::read(fds[0], buffer, sizeof buffer);
        if (n > 0) {
            result.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return result;
}

} // namespace td::testing
