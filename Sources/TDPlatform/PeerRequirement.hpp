#pragma once
// What a connection's peer must be before anything is sent to it or taken from it: the
// counterpart of a code-signing requirement. Tests inject their own.

#include "TDPlatform/PeerProcess.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace td {

class PeerRequirement {
public:
    virtual ~PeerRequirement() = default;
    virtual bool admits(const PeerProcess& peer) const = 0;
};

/// The peer must run one executable file (same device and inode), and optionally connect as
/// one user. A peer that cannot be inspected is refused.
class ExecutablePeerRequirement final : public PeerRequirement {
public:
    explicit ExecutablePeerRequirement(std::string executable,
                                       std::optional<std::uint32_t> uid = std::nullopt)
        : executable_(std::move(executable)), uid_(uid) {}

    bool admits(const PeerProcess& peer) const override;

private:
    std::string executable_;
    std::optional<std::uint32_t> uid_;
};

/// The peer must be a process of one user. This is all that a client can check of a service
/// reached through socket activation: the kernel then reports the process that created the
/// listening socket (the service manager), and a process of another user may not inspect root's
/// processes anyway. Together with a socket folder that only root can write it stands for the
/// service's requirement.
class UserPeerRequirement final : public PeerRequirement {
public:
    explicit UserPeerRequirement(std::uint32_t uid) : uid_(uid) {}

    bool admits(const PeerProcess& peer) const override { return peer.credentials().uid == uid_; }

private:
    std::uint32_t uid_;
};

} // namespace td
