#pragma once
// Why an exchange with the helper daemon failed, and the cancellation of a request that was
// waiting to try again.

#include <stdexcept>
#include <string>

namespace td {

class HelperClientError : public std::runtime_error {
public:
    enum class Kind {
        unavailable,       // the daemon could not be reached in another way, or broke the protocol
        connectionInvalid, // the connection was refused or could not be made: worth one more try
    };

    static HelperClientError unavailable(const std::string& text) { return {Kind::unavailable, text}; }
    static HelperClientError connectionInvalid(const std::string& text) {
        return {Kind::connectionInvalid, text};
    }

    Kind kind() const noexcept { return kind_; }

private:
    HelperClientError(Kind kind, const std::string& text) : std::runtime_error(text), kind_(kind) {}

    Kind kind_;
};

/// A request whose stop token asked it to stop.
class HelperRequestCancelled : public std::runtime_error {
public:
    HelperRequestCancelled() : std::runtime_error("The request was cancelled") {}
};

} // namespace td
