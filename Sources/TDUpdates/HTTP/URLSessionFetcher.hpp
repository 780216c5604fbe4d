#pragma once
// The fetcher that goes to the network, over libcurl with the system's transfer rules (see
// CurlTransfer.hpp). Copies share one configuration; calls from many threads at once are fine.

#include "TDUpdates/HTTP/CurlTransfer.hpp"
#include "TDUpdates/HTTP/HTTPFetching.hpp"

#include <memory>
#include <string>

namespace td {

class URLSessionFetcher final : public HTTPFetching {
public:
    /// `timeout` is the idle time-out: the longest wait to connect and the longest time without a
    /// byte arriving; a request's own time-out replaces it.
    URLSessionFetcher(std::string userAgent, Seconds timeout);
    /// Trusts only the certificate authorities of a PEM file; for tests that serve HTTPS.
    URLSessionFetcher(std::string userAgent, Seconds timeout, std::string certificateAuthorityFile);

    const std::string& userAgent() const noexcept { return session_->userAgent; }

protected:
    HTTPResult fetch(const HTTPRequest& request, std::stop_token stop) const override;
    /// Every redirect target is judged by the policy before it is followed; a declared length
    /// above `maxBytes` is refused before the body (except for HEAD) and the body read stops at the
    /// first byte over.
    HTTPResult fetchGuarded(const HTTPRequest& request, const RedirectPolicy& policy, std::int64_t maxBytes,
                            std::stop_token stop) const override;

private:
    HTTPResult run(const HTTPRequest& request, const RedirectPolicy& policy, std::int64_t maxBytes,
                   std::stop_token stop) const;

    std::shared_ptr<const curl::TransferRules> session_;
};

} // namespace td
