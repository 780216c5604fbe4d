#pragma once
// Runs a piece of a test in a forked child that has dropped its privileges to nobody
// (uid and gid 65534), so that folders root could list anyway are truly unreadable there.
// The child's answer comes back through a pipe.

#include "Support/ChildProcess.hpp"

#include <cerrno>
#include <functional>
#include <grp.h>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace td::testing {

inline constexpr uid_t nobodyID = 65534;

/// The text `work` returns in the unprivileged child; none when the child could not drop its
/// privileges, or failed. A process that is not root already lacks the rights and runs it itself.
inline std::optional<std::string> runAsNobody(const std::function<std::string()>& work) {
    if (::geteuid() != 0) {
        return work();
    }
    int ends[2];
    if (::pipe(ends) != 0) {
        return std::nullopt;
    }
    const pid_t child = forkSingleThreaded();
    if (child < 0) {
        ::close(ends[0]);
        ::close(ends[1]);
        return std::nullopt;
    }
    if (child == 0) {
        ::close(ends[0]);
        if (::setgroups(0, nullptr) != 0 || ::setgid(nobodyID) != 0 || ::setuid(nobodyID) != 0) {
            ::_exit(2);
        }
        const std::string answer = work();
        std::size_t written = 0;
        while (written < answer.size()) {
            const ssize_t put = ::write(ends[1], answer.data() + written, answer.size() - written);
            if (put <= 0) {
                ::_exit(3);
            }
            written += static_cast<std::size_t>(put);
        }
        ::_exit(0);
    }
    ::close(ends[1]);
    std::string answer;
    char buffer[4096];
    while (true) {
        const ssize_t got = ::read(ends[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        answer.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(ends[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return std::nullopt;
    }
    return answer;
}

} // namespace td::testing
