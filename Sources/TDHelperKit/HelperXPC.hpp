#pragma once
// The three requests that the daemon serves, with the selector texts that name them on the
// wire, and their messages: a request is its selector and its arguments, a reply the reply's
// values.

#include "TDHelperKit/HelperWire.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace td {

/// The answer to a move: both absent when the item was moved, else the failure's code and the
/// text of an `other` failure.
struct HelperMoveReply {
    std::optional<std::string> code;
    std::optional<std::string> detail;
    friend bool operator==(const HelperMoveReply&, const HelperMoveReply&) = default;
};

class HelperXPC {
public:
    static constexpr std::string_view versionSelector = "versionWithReply:";
    static constexpr std::string_view selfTestSelector = "selfTestWithReply:";
    static constexpr std::string_view moveSelector = "moveFrom:to:reply:";

    virtual ~HelperXPC() = default;
    virtual std::string version() = 0;
    virtual std::string selfTest() = 0;
    virtual HelperMoveReply move(const std::string& source, const std::string& destination) = 0;
};

/// One request as it travels.
struct HelperRequest {
    enum class Method { version, selfTest, move };
    Method method = Method::version;
    std::string source;
    std::string destination;

    static HelperRequest make(Method method, std::string source = {}, std::string destination = {}) {
        return HelperRequest{method, std::move(source), std::move(destination)};
    }

    HelperWire::Message message() const;
    /// The request that a message names; none for an unknown selector or wrong arguments.
    static std::optional<HelperRequest> from(const HelperWire::Message& message);

    /// Serves the request and returns the reply's message.
    HelperWire::Message serve(HelperXPC& service) const;
};

} // namespace td
