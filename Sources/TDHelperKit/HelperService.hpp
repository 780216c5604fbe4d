#pragma once
// The object that serves one accepted connection's requests through that caller's handler,
// counting each request from before its work until its reply has been sent.

#include "TDHelperKit/HelperIdleExit.hpp"
#include "TDHelperKit/HelperRequestHandler.hpp"
#include "TDHelperKit/HelperXPC.hpp"

#include <functional>
#include <memory>

namespace td {

class HelperService final : public HelperXPC {
public:
    HelperService(HelperRequestHandler handler, std::shared_ptr<HelperIdleExit> idle)
        : handler_(std::move(handler)), idle_(std::move(idle)) {}

    std::string version() override;
    std::string selfTest() override;
    HelperMoveReply move(const std::string& source, const std::string& destination) override;

    /// Serves `request` and hands the reply to `send`, all inside one count of the idle exit.
    void respond(const HelperRequest& request, const std::function<void(const HelperWire::Message&)>& send);

    const HelperRequestHandler& handler() const noexcept { return handler_; }

private:
    HelperRequestHandler handler_;
    std::shared_ptr<HelperIdleExit> idle_;
};

} // namespace td
