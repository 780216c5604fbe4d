/*
 * Translates a request to its wire message and back, and runs it against a service. `message` and
 * `from` mirror each other, so a change to a selector, an argument count or the argument order
 * must be made in both.
 */
#include "TDHelperKit/HelperXPC.hpp"

namespace td {

HelperWire::Message HelperRequest::message() const {
    switch (method) {
    case Method::version:
        return {std::string(HelperXPC::versionSelector)};
    case Method::selfTest:
        return {std::string(HelperXPC::selfTestSelector)};
    case Method::move:
        return {std::string(HelperXPC::moveSelector), source, destination};
    }
    return {};
}

std::optional<HelperRequest> HelperRequest::from(const HelperWire::Message& message) {
    if (message.empty() || !message.front()) {
        return std::nullopt;
    }
    const std::string& selector = *message.front();
    if (message.size() == 1 && selector == HelperXPC::versionSelector) {
        return make(Method::version);
    }
    if (message.size() == 1 && selector == HelperXPC::selfTestSelector) {
        return make(Method::selfTest);
    }
    // Both paths must be present: a null is refused, while an empty string passes here and is left
    // to the service.
    if (message.size() == 3 && selector == HelperXPC::moveSelector && message[1] && message[2]) {
        return make(Method::move, *message[1], *message[2]);
    }
    return std::nullopt;
}

HelperWire::Message HelperRequest::serve(HelperXPC& service) const {
    switch (method) {
    case Method::version:
        return {service.version()};
    case Method::selfTest:
        return {service.selfTest()};
    case Method::move: {
        const HelperMoveReply reply = service.move(source, destination);
        // A successful move still answers with two entries, both null, so the reply's length does
        // not depend on the outcome.
        return {reply.code, reply.detail};
    }
    }
    return {};
}

} // namespace td
