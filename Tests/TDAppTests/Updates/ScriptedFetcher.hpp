#pragma once
// A fetcher for tests: answers every request with the test's function (which may throw) and keeps
// every request it was given.

#include "TDUpdates/HTTP/HTTPFetching.hpp"

#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace td::testing {

class ScriptedFetcher final : public HTTPFetching {
public:
    using Answer = std::function<HTTPResult(const HTTPRequest&)>;

    explicit ScriptedFetcher(Answer answer) : answer_(std::move(answer)) {}

    /// An answer with `status`, `body` and the given header fields, from the request's address.
    static Answer replying(int status, std::string body = {}, HTTPHeaderFields headers = {}) {
        return [=](const HTTPRequest& request) {
            return HTTPResult{body, HTTPResponse(status, *request.url, headers)};
        };
    }
    /// Fails as the network fetcher fails.
    static Answer offline() {
        return [](const HTTPRequest& request) -> HTTPResult {
            throw SourceError::unreachable(request.hostForErrors());
        };
    }

    std::vector<HTTPRequest> requests() const {
        const std::lock_guard lock(mutex_);
        return requests_;
    }

protected:
    HTTPResult fetch(const HTTPRequest& request, std::stop_token) const override {
        {
            const std::lock_guard lock(mutex_);
            requests_.push_back(request);
        }
        return answer_(request);
    }

private:
    Answer answer_;
    mutable std::mutex mutex_;
    mutable std::vector<HTTPRequest> requests_;
};

} // namespace td::testing
