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
        // A move sent has no time limit here: the daemon may be moving the item.
        /// The pause before the second try.
        std::chrono::milliseconds retryDelay = std::chrono::milliseconds(500);
    };

    HelperClient();
    explicit HelperClient(Endpoint endpoint);
    HelperClient(Endpoint endpoint, Timing timing);

    /// A failure that the daemon reports is that failure. A connection that fails before the
    /// request is out is `needsHelper` (an invalidated one is tried once more after the retry
    /// delay); once it is out, the answer is awaited without a time limit, and an answer that
    /// never comes is settled from the disk: moved when the source is gone and the destination
    /// is there, `interrupted` otherwise.
    std::optional<MoveFailure> move(const FileURL& source, const FileURL& destination) const override;

    /// The daemon's protocol version. Throws `HelperClientError` (after a second try following
    /// either kind) or `HelperRequestCancelled`.
    std::string version(const std::stop_token& stop = {}) const;
    /// The daemon's self-test report; throws as `version`.
    std::string selfTest(const std::stop_token& stop = {}) const;

private:
    /// A connection the daemon has accepted; throws `HelperClientError` or `HelperRequestCancelled`.
    SocketConnection open(const std::stop_token& stop) const;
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
