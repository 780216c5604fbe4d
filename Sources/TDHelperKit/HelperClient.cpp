/*
 * Talks to the helper daemon over a socket, with a new connection for each request. open()
 * connects, checks the peer and waits for the daemon's greeting; only then is a request sent.
 * Version and self-test requests go through exchange() and may be repeated as a whole. move() runs
 * its own sequence, because a move must not be sent twice: it retries only the opening, and after
 * sending it relies on the answer or on the state of the disk.
 */
#include "TDHelperKit/HelperClient.hpp"

#include "TDHelperKit/HelperInstallation.hpp"
#include "TDPlatform/PathStatus.hpp"
#include "TDPlatform/PeerProcess.hpp"
#include "TDPlatform/SocketError.hpp"

#include <condition_variable>
#include <mutex>

namespace td {
namespace {

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos || slash == 0 ? "/" : path.substr(0, slash);
}

// For errors while waiting for the greeting. A connection closed at this stage counts as invalid,
// which move() tries once more; a timeout counts as unavailable, which it does not.
[[noreturn]] void rethrowOpening(const SocketError& error) {
    switch (error.failure()) {
    case SocketFailure::cancelled:
        throw HelperRequestCancelled();
    case SocketFailure::closed:
        throw HelperClientError::connectionInvalid("The helper refused the connection");
    case SocketFailure::timedOut:
        throw HelperClientError::unavailable("The helper didn't answer in time");
    case SocketFailure::failed:
        break;
    }
    throw HelperClientError::unavailable(error.what());
}

// For errors after the greeting, where a closed connection is an interruption and therefore
// unavailable, not invalid.
[[noreturn]] void rethrowExchanging(const SocketError& error) {
    switch (error.failure()) {
    case SocketFailure::cancelled:
        throw HelperRequestCancelled();
    case SocketFailure::closed:
        throw HelperClientError::unavailable("The connection to the helper was interrupted");
    case SocketFailure::timedOut:
        throw HelperClientError::unavailable("The helper didn't answer in time");
    case SocketFailure::failed:
        break;
    }
    throw HelperClientError::unavailable(error.what());
}

SocketConnection openConnection(const HelperClient::Endpoint& endpoint, SocketDeadline deadline,
                                const std::stop_token& stop) {
    // Whoever can write to the folder could put another socket at this path, so the folder is
    // checked before connecting.
    if (endpoint.requireRootOnlyFolder && !isRootOnlyFolder(folderOf(endpoint.socketPath))) {
        throw HelperClientError::connectionInvalid(
            "The helper's socket is in a folder that others can change");
    }
    try {
        return SocketConnection::connect(endpoint.socketPath, deadline, stop);
    } catch (const SocketError& error) {
        if (error.failure() == SocketFailure::cancelled) {
            throw HelperRequestCancelled();
        }
        // Every connect failure except cancellation, a timeout included, becomes an invalid
        // connection and so qualifies for the second try in move().
        throw HelperClientError::connectionInvalid(error.what());
    }
}

// Judges the process at the other end of the open connection, not the socket's path. Even without
// a requirement the peer must be identifiable.
void requirePeer(const HelperClient::Endpoint& endpoint, const SocketConnection& connection) {
    const auto peer = PeerProcess::of(connection.fd());
    if (!peer || (endpoint.requirement && !endpoint.requirement->admits(*peer))) {
        throw HelperClientError::connectionInvalid("The helper doesn't satisfy its code requirement");
    }
}

void awaitAccepted(SocketConnection& connection, SocketDeadline deadline, const std::stop_token& stop) {
    HelperWire::Message greeting;
    try {
        greeting = HelperWire::receive(connection, deadline, stop);
    } catch (const SocketError& error) {
        rethrowOpening(error);
    } catch (const HelperWireError&) {
        throw HelperClientError::unavailable("No helper interface");
    }
    if (greeting != HelperWire::Message{std::string(HelperWire::acceptedText)}) {
        throw HelperClientError::unavailable("No helper interface");
    }
}

// The outcome of a move whose answer was lost: moved when the source is gone and the destination
// is there, interrupted (check both places) otherwise.
std::optional<MoveFailure> settledFromDisk(const FileURL& source, const FileURL& destination) {
    // An empty error code means that the item exists. Only the two errors below prove the source
    // absent; another one, such as denied permission, leaves the outcome open and ends as
    // interrupted.
    const std::error_code sourceStatus = linkStatus(source.path());
    const bool sourceGone =
        sourceStatus == std::errc::no_such_file_or_directory || sourceStatus == std::errc::not_a_directory;
    if (sourceGone && !linkStatus(destination.path())) {
        return std::nullopt;
    }
    return MoveFailure::interrupted();
}

// Accepts exactly one text that is present. Anything else is an unavailable helper, which
// textWithRetry() answers with a second try if it was the first.
std::string singleText(const HelperWire::Message& reply) {
    if (reply.size() != 1 || !reply.front()) {
        throw HelperClientError::unavailable("No helper interface");
    }
    return *reply.front();
}

} // namespace

HelperClient::Endpoint HelperClient::Endpoint::standard() {
    return Endpoint{std::string(HelperInstallation::socketPath), std::make_shared<UserPeerRequirement>(0u),
                    true};
}

HelperClient::HelperClient() : HelperClient(Endpoint::standard()) {}

HelperClient::HelperClient(Endpoint endpoint) : HelperClient(std::move(endpoint), Timing{}) {}

HelperClient::HelperClient(Endpoint endpoint, Timing timing)
    : endpoint_(std::move(endpoint)), timing_(timing) {}

SocketConnection HelperClient::open(const std::stop_token& stop) const {
    // One deadline covers both connecting and the greeting: with the default 5 seconds, a connect
    // that takes 2 leaves 3 for the greeting.
    const SocketDeadline acceptDeadline = SocketClock::now() + timing_.accept;
    SocketConnection connection = openConnection(endpoint_, acceptDeadline, stop);
    // The peer is checked before anything it sends is read.
    requirePeer(endpoint_, connection);
    awaitAccepted(connection, acceptDeadline, stop);
    return connection;
}

HelperWire::Message HelperClient::exchange(const HelperRequest& request,
                                           std::chrono::milliseconds replyTimeout,
                                           const std::stop_token& stop) const {
    SocketConnection connection = open(stop);
    // The reply time starts only once the connection is accepted, and sending and receiving share
    // it.
    const SocketDeadline replyDeadline = SocketClock::now() + replyTimeout;
    try {
        HelperWire::send(connection, request.message(), replyDeadline, stop);
        return HelperWire::receive(connection, replyDeadline, stop);
    } catch (const SocketError& error) {
        rethrowExchanging(error);
    } catch (const HelperWireError& error) {
        throw HelperClientError::unavailable(error.what());
    }
}

bool HelperClient::pauseBeforeRetry(const std::stop_token& stop) const {
    std::mutex lock;
    std::condition_variable_any wake;
    std::unique_lock guard(lock);
    // The predicate stays false, so a spurious wake-up cannot shorten the pause; only the delay or
    // a stop request ends it. Nothing else notifies `wake`, so the mutex can be local.
    wake.wait_for(guard, stop, timing_.retryDelay, [] { return false; });
    return !stop.stop_requested();
}

// Each try opens its own connection. With the default timings a version request can wait about
// 20.5 seconds: twice 5 for accepting and 5 for the reply, plus the half-second pause. An error in
// the second try reaches the caller.
std::string HelperClient::textWithRetry(const HelperRequest& request, std::chrono::milliseconds replyTimeout,
                                        const std::stop_token& stop) const {
    try {
        return singleText(exchange(request, replyTimeout, stop));
    } catch (const HelperClientError&) {
        if (!pauseBeforeRetry(stop)) {
            throw HelperRequestCancelled();
        }
    }
    return singleText(exchange(request, replyTimeout, stop));
}

std::string HelperClient::version(const std::stop_token& stop) const {
    return textWithRetry(HelperRequest::make(HelperRequest::Method::version), timing_.versionReply, stop);
}

std::string HelperClient::selfTest(const std::stop_token& stop) const {
    return textWithRetry(HelperRequest::make(HelperRequest::Method::selfTest), timing_.selfTestReply, stop);
}

std::optional<MoveFailure> HelperClient::move(const FileURL& source, const FileURL& destination) const {
    const auto request = HelperRequest::make(HelperRequest::Method::move, source.path(), destination.path());
    std::optional<SocketConnection> connection;
    try {
        connection.emplace(open({}));
    } catch (const HelperClientError& error) {
        // The empty stop token never asks to stop, so the pause here runs its full length and
        // returns true.
        if (error.kind() != HelperClientError::Kind::connectionInvalid || !pauseBeforeRetry({})) {
            return MoveFailure::needsHelper();
        }
        try {
            connection.emplace(open({}));
        } catch (const std::exception&) {
            return MoveFailure::needsHelper();
        }
    } catch (const std::exception&) {
        return MoveFailure::needsHelper();
    }
    // Until the whole request is out the daemon cannot act on it.
    try {
        // Sending gets a fresh time limit of the same length as accepting, not what was left of
        // the opening's deadline.
        HelperWire::send(*connection, request.message(), SocketClock::now() + timing_.accept);
    } catch (const std::exception&) {
        return MoveFailure::needsHelper();
    }
    // From here the daemon may be moving the item: wait for its answer however long it takes
    // (the daemon's own deadlines end a stuck exchange), and when the answer never comes, tell
    // the outcome from the disk rather than report a move that may have happened as failed.
    HelperWire::Message reply;
    try {
        reply = HelperWire::receive(*connection, SocketDeadline::max());
    } catch (const std::exception&) {
        return settledFromDisk(source, destination);
    }
    // A proper answer has two fields: a failure code, absent when the move succeeded, and its
    // detail. An answer of another size proves nothing about the move, so it is treated like a
    // lost one.
    if (reply.size() != 2) {
        return settledFromDisk(source, destination);
    }
    if (reply[0]) {
        return MoveFailure::fromCode(*reply[0], reply[1]);
    }
    return std::nullopt;
}

} // namespace td
