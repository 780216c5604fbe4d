#pragma once
// Decides on every connection to the daemon: refused while the bundle on disk is another build,
// when the peer is not the application, or when its user has no record with a home folder;
// otherwise a service for that caller. The executable check keeps other programs out but is no
// boundary (any user may run the application's executable with code of their own injected), so
// what a caller may do rests only on the kernel's account of the peer: its uid and its groups.

#include "TDHelperKit/HelperBundleStamp.hpp"
#include "TDHelperKit/HelperIdleExit.hpp"
#include "TDHelperKit/HelperService.hpp"
#include "TDPlatform/PeerAccount.hpp"
#include "TDPlatform/PeerRequirement.hpp"

#include <functional>
#include <memory>

namespace td {

class ListenerDelegate {
public:
    using AccountLookup = std::function<std::optional<PeerAccount>(std::uint32_t uid)>;

    struct Parts {
        std::shared_ptr<HelperBundleStamp> stamp;
        std::shared_ptr<HelperIdleExit> idle;
        /// What the peer must be: the application's executable.
        std::shared_ptr<const PeerRequirement> requirement;
        /// The root of the system tree; a caller's home folder is taken below it.
        FileURL system;
        std::shared_ptr<Logger> movesLog;
        AccountLookup lookup = PeerAccount::lookup;
    };

    explicit ListenerDelegate(Parts parts) : parts_(std::move(parts)) {}

    /// The service for an accepted connection; none when it is refused.
    std::unique_ptr<HelperService> shouldAcceptNewConnection(const PeerProcess& peer) const;

    HelperIdleExit& idle() const noexcept { return *parts_.idle; }

private:
    Parts parts_;
};

} // namespace td
