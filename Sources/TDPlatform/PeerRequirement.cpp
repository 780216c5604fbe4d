/*
 * Compares the user first, then requires a definite executable match; an unknown result refuses
 * the peer.
 */
#include "TDPlatform/PeerRequirement.hpp"

namespace td {

bool ExecutablePeerRequirement::admits(const PeerProcess& peer) const {
    if (uid_ && peer.credentials().uid != *uid_) {
        return false;
    }
    return peer.runsExecutable(executable_) == ExecutableMatch::same;
}

} // namespace td
