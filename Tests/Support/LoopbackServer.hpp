#pragma once
// An HTTP or HTTPS server on a loopback address and a free port, for tests of network clients. It
// answers from routes the test sets (unknown paths get 404), records every request it receives, and
// stops when the value goes away or, at the latest, when its lifetime ends.

#include "Support/TestCertificates.hpp"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace td::testing {

using LoopbackFields = std::vector<std::pair<std::string, std::string>>;

struct LoopbackRequest {
    std::string method;
    /// Without the query.
    std::string path;
    /// The query's parameters, decoded, in the order they came.
    LoopbackFields query;
    LoopbackFields headers;
    std::string body;

    /// A header's value, the name matched without regard to letter case.
    std::optional<std::string> header(std::string_view name) const;
};

/// Hands the next piece of a streamed body to the client; false when the client has gone.
using LoopbackWriter = std::function<bool(std::string_view)>;

struct LoopbackResponse {
    int status = 200;
    LoopbackFields headers;
    std::string body;
    std::string contentType = "application/octet-stream";
    /// When set, the body is produced by this function through the writer (in place of `body`);
    /// it returns false to break the connection off.
    std::function<bool(const LoopbackWriter&)> stream;
    /// The declared length of a streamed body; none sends it chunked.
    std::optional<std::uint64_t> streamLength;

    static LoopbackResponse text(std::string body, int status = 200);
    static LoopbackResponse redirect(int status, std::string location);
};

using LoopbackHandler = std::function<LoopbackResponse(const LoopbackRequest&)>;

class LoopbackServer {
public:
    struct Options {
        /// Any address of the loopback network (127.0.0.2 serves as a second host).
        std::string address = "127.0.0.1";
        /// Serve HTTPS with the server certificate of these (which must outlive the server).
        const TestCertificates* certificates = nullptr;
        std::chrono::seconds lifetime{120};
    };

    LoopbackServer();
    explicit LoopbackServer(Options options);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    /// Answers requests for `path` (any method); replaces an earlier route of the path.
    void route(std::string path, LoopbackHandler handler);

    /// "http://127.0.0.1:<port>" followed by `pathAndQuery`.
    std::string url(std::string_view pathAndQuery = "/") const;
    /// "127.0.0.1:<port>".
    std::string authority() const;
    const std::string& address() const noexcept;
    int port() const noexcept;

    /// Every request received so far, in order of arrival.
    std::vector<LoopbackRequest> requests() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace td::testing
