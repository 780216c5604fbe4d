#include "TDUpdates/HTTP/URLSessionFetcher.hpp"

#include <algorithm>
#include <limits>

namespace td {

namespace {

/// Limits up to this size are reserved whole when the answer declares no length: only the pages
/// written to take memory, and the buffer never grows by copying, so a capped read holds at most
/// the cap plus one byte.
constexpr std::int64_t reservedLimit = std::int64_t{256} << 20;

/// Collects the body in memory, at most `maxBytes` + 1 bytes of it.
class MemoryReceiver final : public curl::TransferReceiver {
public:
    MemoryReceiver(std::int64_t maxBytes, bool isHead) : maxBytes_(maxBytes), isHead_(isHead) {}

    bool head(const HTTPResponse& response) override {
        const std::int64_t declared = response.expectedContentLength;
        if (!isHead_ && declared > maxBytes_) {
            return false;
        }
        if (isHead_) {
            return true;
        }
        if (declared >= 0) {
            body_.reserve(static_cast<std::size_t>(declared));
        } else if (maxBytes_ < reservedLimit) {
            body_.reserve(static_cast<std::size_t>(maxBytes_) + 1);
        }
        return true;
    }

    bool body(std::string_view bytes) override {
        const auto room = static_cast<std::uint64_t>(maxBytes_) - body_.size();
        if (bytes.size() > room) {
            // Keep the first byte over the limit and no more.
            body_.append(bytes.substr(0, static_cast<std::size_t>(room) + 1));
            return false;
        }
        body_.append(bytes);
        return true;
    }

    std::string take() { return std::move(body_); }

private:
    std::int64_t maxBytes_;
    bool isHead_;
    std::string body_;
};

} // namespace

URLSessionFetcher::URLSessionFetcher(std::string userAgent, Seconds timeout)
    : URLSessionFetcher(std::move(userAgent), timeout, std::string()) {}

URLSessionFetcher::URLSessionFetcher(std::string userAgent, Seconds timeout,
                                     std::string certificateAuthorityFile)
    : session_(std::make_shared<const curl::TransferRules>(
          curl::TransferRules{std::move(userAgent), timeout, std::move(certificateAuthorityFile)})) {}

HTTPResult URLSessionFetcher::fetch(const HTTPRequest& request, std::stop_token stop) const {
    return run(request, {}, std::numeric_limits<std::int64_t>::max(), std::move(stop));
}

HTTPResult URLSessionFetcher::fetchGuarded(const HTTPRequest& request, const RedirectPolicy& policy,
                                           std::int64_t maxBytes, std::stop_token stop) const {
    return run(request, policy, std::max<std::int64_t>(maxBytes, 0), std::move(stop));
}

HTTPResult URLSessionFetcher::run(const HTTPRequest& request, const RedirectPolicy& policy,
                                  std::int64_t maxBytes, std::stop_token stop) const {
    try {
        MemoryReceiver receiver(maxBytes, request.method == "HEAD");
        HTTPResponse response = curl::transfer(request, *session_, policy, receiver, std::move(stop));
        return {receiver.take(), std::move(response)};
    } catch (const SourceError&) {
        throw;
    } catch (...) {
        throw SourceError::unreachable(request.hostForErrors());
    }
}

} // namespace td
