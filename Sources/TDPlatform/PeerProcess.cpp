#include "TDPlatform/PeerProcess.hpp"

#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#ifndef SO_PEERPIDFD
#define SO_PEERPIDFD 77
#endif

namespace td {
namespace {

// The handle of the process that connected, from the kernel when it can give one (Linux 6.5
// and later); else opened from the process id right after connecting.
UniqueFd processHandleOf(int socketFd, std::int32_t pid) {
    int pidfd = -1;
    socklen_t size = sizeof pidfd;
    if (::getsockopt(socketFd, SOL_SOCKET, SO_PEERPIDFD, &pidfd, &size) == 0 && pidfd >= 0) {
        return UniqueFd(pidfd);
    }
    if (pid <= 0) {
        return UniqueFd();
    }
    return UniqueFd(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
}

std::vector<std::uint32_t> groupsOf(int socketFd) {
    std::vector<gid_t> groups(64);
    for (int attempt = 0; attempt < 4; ++attempt) {
        auto size = static_cast<socklen_t>(groups.size() * sizeof(gid_t));
        if (::getsockopt(socketFd, SOL_SOCKET, SO_PEERGROUPS, groups.data(), &size) == 0) {
            groups.resize(size / sizeof(gid_t));
            return {groups.begin(), groups.end()};
        }
        if (errno != ERANGE) {
            break;
        }
        groups.resize(size / sizeof(gid_t) + 1);
    }
    return {};
}

// A process handle turns readable when its process has ended.
bool isRunning(int processHandle) {
    pollfd fd{processHandle, POLLIN, 0};
    return ::poll(&fd, 1, 0) == 0;
}

} // namespace

std::optional<PeerProcess> PeerProcess::of(int socketFd) {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (::getsockopt(socketFd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 ||
        size != sizeof credentials) {
        return std::nullopt;
    }
    PeerCredentials peer{credentials.pid, credentials.uid, credentials.gid, groupsOf(socketFd)};
    return PeerProcess(std::move(peer), processHandleOf(socketFd, credentials.pid));
}

ExecutableMatch PeerProcess::runsExecutable(const std::string& path) const {
    if (!handle_ || credentials_.pid <= 0 || !isRunning(handle_.get())) {
        return ExecutableMatch::unknown;
    }
    struct stat expected {};
    if (::stat(path.c_str(), &expected) != 0) {
        return ExecutableMatch::different;
    }
    struct stat running {};
    const std::string link = "/proc/" + std::to_string(credentials_.pid) + "/exe";
    if (::stat(link.c_str(), &running) != 0) {
        return ExecutableMatch::unknown;
    }
    // The process id named the pinned process only if that process is still there now.
    if (!isRunning(handle_.get())) {
        return ExecutableMatch::unknown;
    }
    return running.st_dev == expected.st_dev && running.st_ino == expected.st_ino
               ? ExecutableMatch::same
               : ExecutableMatch::different;
}

} // namespace td
