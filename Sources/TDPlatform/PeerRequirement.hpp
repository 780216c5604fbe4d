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

/// The peer must run one executable file, and optionally connect as one user. With
/// `acceptUninspectable`, a peer whose executable cannot be inspected passes on its user alone
/// (a process of another user cannot look into root's processes; the user check then carries it).
class ExecutablePeerRequirement final : public PeerRequirement {
public:
    ExecutablePeerRequirement(std::string executable, std::optional<std::uint32_t> uid,
                              bool acceptUninspectable)
        : executable_(std::move(executable)), uid_(uid), acceptUninspectable_(acceptUninspectable) {}

    bool admits(const PeerProcess& peer) const override;

private:
    std::string executable_;
    std::optional<std::uint32_t> uid_;
    bool acceptUninspectable_;
};

} // namespace td
