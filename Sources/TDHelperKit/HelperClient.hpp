#pragma once
// The application's side of the helper connection: one new connection per request, a deadline
// on every exchange, the retry rules, and the mapping of connection errors. It is a
// `FileMoving`, so the operation runner can hand it the moves that the system refused.

#include "TDCore/Moving/FileMoving.hpp"
#include "TDHelperKit/HelperClientError.hpp"
#include "TDHelperKit/HelperXPC.hpp"
#include "TDPlatform/PeerRequirement.hpp"

#include <chrono>
#include <memory>
#include <stop_token>
#include <string>

namespace td {

class HelperClient final : public FileMoving {
public:
    struct Endpoint {
        std::string socketPath;
        /// What the daemon must be; none admits any peer (tests only).
        std::shared_ptr<const PeerRequirement> requirement;
        /// The socket's folder must belong to root and be writable by no one else.
        bool requireRootOnlyFolder = true;

        /// The installed daemon: its socket, a peer that is root, a folder only root can write.
        static Endpoint standard();
    };

    struct Timing {
        /// From connecting to the daemon's accepted message.
        std::chrono::milliseconds accept = std::chrono::seconds(5);
        /// From sending the request to its reply.
        std::chrono::milliseconds versionReply = std::chrono::seconds(5);
        std::chrono::milliseconds selfTestReply = std::chrono::seconds(30);
        std::chrono::milliseconds moveReply = std::chrono::seconds(60);
        /// The pause before the second try.
        std::chrono::milliseconds retryDelay = std::chrono::milliseconds(500);
    };

    HelperClient();
    explicit HelperClient(Endpoint endpoint);
    HelperClient(Endpoint endpoint, Timing timing);

    /// A failure that the daemon reports is that failure; every connection failure is
    /// `needsHelper`. An invalidated connection is tried once more after the retry delay.
    std::optional<MoveFailure> move(const FileURL& source, const FileURL& destination) const override;

    /// The daemon's protocol version. Throws `HelperClientError` (after a second try following
    /// either kind) or `HelperRequestCancelled`.
    std::string version(const std::stop_token& stop = {}) const;
    /// The daemon's self-test report; throws as `version`.
    std::string selfTest(const std::stop_token& stop = {}) const;

private:
    HelperWire::Message exchange(const HelperRequest& request, std::chrono::milliseconds replyTimeout,
                                 const std::stop_token& stop) const;
    std::string textWithRetry(const HelperRequest& request, std::chrono::milliseconds replyTimeout,
                              const std::stop_token& stop) const;
    /// Waits the retry delay; false when the stop token asked to stop first.
    bool pauseBeforeRetry(const std::stop_token& stop) const;

    Endpoint endpoint_;
    Timing timing_;
};

} // namespace td
