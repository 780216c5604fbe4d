#pragma once
// The process at the other end of a Unix-domain socket, as the kernel reports it: the
// credentials it connected with (SO_PEERCRED) and a process handle (pidfd) that pins that very
// process, so its executable can be checked without trusting a bare process id.

#include "TDPlatform/UniqueFd.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace td {

struct PeerCredentials {
    std::int32_t pid = 0;
    std::uint32_t uid = 0;
    std::uint32_t gid = 0;
    /// The supplementary groups the peer held when it connected (SO_PEERGROUPS).
    std::vector<std::uint32_t> groups;
};

enum class ExecutableMatch { same, different, unknown };

class PeerProcess {
public:
    /// The peer of a connected socket; none when the kernel gives no credentials.
    static std::optional<PeerProcess> of(int socketFd);

    PeerProcess(PeerCredentials credentials, UniqueFd processHandle)
        : credentials_(std::move(credentials)), handle_(std::move(processHandle)) {}

    /// What the kernel recorded when the peer connected. Authorise on these.
    const PeerCredentials& credentials() const noexcept { return credentials_; }

    /// Whether the peer runs the file at `path` (same device and inode). `unknown` when the
    /// peer cannot be inspected (no handle, another process namespace, no permission) or has
    /// ended while it was looked at.
    ExecutableMatch runsExecutable(const std::string& path) const;

private:
    PeerCredentials credentials_;
    UniqueFd handle_;
};

} // namespace td
