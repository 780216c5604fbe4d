/*
 * Passes one caller's requests to that caller's handler and puts the results into the form the
 * wire expects. A request enters at `respond`, whose `serve` calls back into `version`, `selfTest`
 * or `move` on this same object.
 */
#include "TDHelperKit/HelperService.hpp"

#include "TDHelperKit/HelperConstants.hpp"

namespace td {
namespace {

class RequestCount {
public:
    explicit RequestCount(HelperIdleExit& idle) : idle_(idle) { idle_.begin(); }
    ~RequestCount() { idle_.end(); }
    RequestCount(const RequestCount&) = delete;
    RequestCount& operator=(const RequestCount&) = delete;

private:
    HelperIdleExit& idle_;
};

} // namespace

std::string HelperService::version() {
    return std::string(HelperConstants::protocolVersion);
}

std::string HelperService::selfTest() {
    return handler_.selfTest();
}

HelperMoveReply HelperService::move(const std::string& source, const std::string& destination) {
    const auto failure = handler_.move(source, destination);
    if (!failure) {
        return {};
    }
    return HelperMoveReply{std::string(failure->code()), failure->detail()};
}

void HelperService::respond(const HelperRequest& request,
                            const std::function<void(const HelperWire::Message&)>& send) {
    // Destroyed only after `send` has returned or thrown, so the idle exit's begin and end stay
    // paired on every path.
    const RequestCount count(*idle_);
    send(request.serve(*this));
}

} // namespace td
