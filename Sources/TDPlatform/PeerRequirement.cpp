#include "TDPlatform/PeerRequirement.hpp"

namespace td {

bool ExecutablePeerRequirement::admits(const PeerProcess& peer) const {
    if (uid_ && peer.credentials().uid != *uid_) {
        return false;
    }
    switch (peer.runsExecutable(executable_)) {
    case ExecutableMatch::same:
        return true;
    case ExecutableMatch::different:
        return false;
    case ExecutableMatch::unknown:
        return acceptUninspectable_ && uid_.has_value();
    }
    return false;
}

} // namespace td
