#pragma once
// The user database's record of a connecting user (name, primary group, home folder), and the
// test whether a peer administers the machine.

#include "TDPlatform/PeerProcess.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace td {

struct PeerAccount {
    std::uint32_t uid = 0;
    std::uint32_t gid = 0;
    std::string name;
    std::string home;

    /// The record of `uid`; none when the database has no such user.
    static std::optional<PeerAccount> lookup(std::uint32_t uid);

    /// Root, or a peer that held the group sudo, admin or wheel (primary or supplementary, as the
    /// kernel recorded them when it connected).
    static bool isAdministrator(const PeerCredentials& credentials);
};

} // namespace td
