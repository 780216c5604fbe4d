#pragma once
// The rules every HTTP transfer of the system follows, over libcurl, for any reader of the body
// (memory, a file): only http and https; TLS peer and host verification always on; no cookies, no
// cache, no Accept-Encoding (a declared length is the length of the bytes that arrive); the user
// agent replaced; an idle time-out (connect time-out and a low-speed limit, so a long body that keeps
// arriving is never cut off); cancellation through a stop token, at once; redirects followed here,
// hop by hop, each target judged before anything is sent to it (at most 10; a request carrying a
// credential never leaves its scheme, host and port).

#include "TDUpdates/HTTP/HTTPRequest.hpp"
#include "TDUpdates/HTTP/HTTPResponse.hpp"

#include <exception>
#include <functional>
#include <stop_token>
#include <string>
#include <string_view>

namespace td::curl {

struct TransferRules {
    std::string userAgent;
    /// Longest wait to connect, and longest time without a byte arriving; a request's own
    /// time-out replaces it.
    Seconds idleTimeout{30};
    /// A PEM file of the certificate authorities to trust in place of the system's; empty for the
    /// system's. Only tests have a use for it.
    std::string certificateAuthorityFile;
    /// A redirect that may not be followed ends the transfer with its own answer, whose head and
    /// body go to the receiver, in place of failing with `redirectRefused`. For a caller that keeps
    /// whatever the server answered and judges it afterwards (the file downloader).
    bool refusedRedirectAnswers = false;
};

/// Why a transfer did not complete.
class TransferFailure : public std::exception {
public:
    enum class Reason {
        /// Name lookup, connection, TLS, a malformed or non-HTTP answer, ...
        transport,
        timedOut,
        cancelled,
        /// A redirect to an address that may not be followed, or one with no usable address.
        redirectRefused,
        tooManyRedirects,
        /// The receiver declined the head or a piece of the body.
        declinedByReceiver,
    };

    TransferFailure(Reason reason, std::string detail) : reason_(reason), detail_(std::move(detail)) {}
    Reason reason() const noexcept { return reason_; }
    const char* what() const noexcept override { return detail_.c_str(); }

private:
    Reason reason_;
    std::string detail_;
};

/// Takes the final answer of a transfer. Called on the transferring thread; an exception thrown
/// here ends the transfer and is rethrown to its caller.
class TransferReceiver {
public:
    virtual ~TransferReceiver() = default;
    /// The head of the final answer (not of a redirect); false declines its body.
    virtual bool head(const HTTPResponse& response) = 0;
    /// The next piece of the body; false ends the transfer.
    virtual bool body(std::string_view bytes) = 0;
};

/// Asked before each redirect is followed, with the target address; empty follows every redirect
/// the rules allow.
using RedirectCheck = std::function<bool(const URL&)>;

/// At most this many redirects are followed.
inline constexpr int maximumRedirects = 10;

/// Header fields whose value is a credential: a request carrying one is never redirected away from
/// its scheme, host and port.
bool carriesCredential(const HTTPHeaderFields& headers);

/// Runs the request to its final answer, following redirects, and returns that answer's head. The
/// request needs an http or https address with a host. Throws `TransferFailure` (or what the
/// receiver or the check threw).
HTTPResponse transfer(const HTTPRequest& request, const TransferRules& rules, const RedirectCheck& check,
                      TransferReceiver& receiver, std::stop_token stop);

} // namespace td::curl
