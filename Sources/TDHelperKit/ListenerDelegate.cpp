/*
 * Checks a new connection step by step, each failure giving a null result, and builds the caller's
 * service once all have passed. The stale check comes first and also marks the idle exit that the
 * services share.
 */
#include "TDHelperKit/ListenerDelegate.hpp"

namespace td {

std::unique_ptr<HelperService> ListenerDelegate::shouldAcceptNewConnection(const PeerProcess& peer) const {
    if (parts_.stamp->isStale()) {
        parts_.idle->markStale();
        return nullptr;
    }
    if (!parts_.requirement || !parts_.requirement->admits(peer)) {
        return nullptr;
    }
    const PeerCredentials& caller = peer.credentials();
    const auto account = parts_.lookup ? parts_.lookup(caller.uid) : std::nullopt;
    // The home folder must be absolute, since it is appended to the system root.
    if (!account || account->home.empty() || account->home.front() != '/') {
        return nullptr;
    }
    HelperRequestHandler handler(caller.uid, account->gid, parts_.system.appending(account->home),
                                 parts_.system, PeerAccount::isAdministrator(caller), parts_.movesLog);
    return std::make_unique<HelperService>(std::move(handler), parts_.idle);
}

} // namespace td
