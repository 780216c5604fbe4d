#pragma once
// The failure of a socket call: how it failed, and the system's error number where there is one.

#include <stdexcept>
#include <string>

namespace td {

enum class SocketFailure {
    closed,    // the other side ended the connection
    timedOut,  // the deadline passed
    cancelled, // the caller's stop token asked to stop
    failed,    // the system refused the call (see errorNumber)
};

class SocketError : public std::runtime_error {
public:
    SocketError(SocketFailure failure, int errorNumber, const std::string& message)
        : std::runtime_error(message), failure_(failure), errorNumber_(errorNumber) {}

    SocketFailure failure() const noexcept { return failure_; }
    int errorNumber() const noexcept { return errorNumber_; }

private:
    SocketFailure failure_;
    int errorNumber_;
};

} // namespace td
