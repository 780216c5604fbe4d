#pragma once
// A fetcher for the sources' tests: each address answers with the replies scripted for it, one
// after another (the last one again when they run out); every request is recorded with the cap
// and redirect policy of a guarded read. An address without a reply is unreachable.

#include "TDUpdates/HTTP/HTTPFetching.hpp"

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace td::testing {

struct ScriptedReply {
    ScriptedReply(int replyStatus, std::string replyBody,
                  std::optional<std::string> replyFinalURL = std::nullopt)
        : status(replyStatus), body(std::move(replyBody)), finalURL(std::move(replyFinalURL)) {}
    /// A reply that fails as `error`.
    ScriptedReply(SourceError error) : failure(std::move(error)) {}

    int status = 200;
    std::string body;
    /// Where the answer came from after redirects; the request's own address when none.
    std::optional<std::string> finalURL;
    /// Thrown in place of an answer.
    std::optional<SourceError> failure;
};

struct RecordedRequest {
    HTTPRequest request;
    bool guarded = false;
    std::int64_t maxBytes = 0;
    RedirectPolicy policy;
};

class ScriptedFetcher final : public HTTPFetching {
public:
    void script(const std::string& url, ScriptedReply reply) { replies_[url].push_back(std::move(reply)); }
    void script(const std::string& url, std::string body) {
        script(url, ScriptedReply{200, std::move(body)});
    }

    const std::vector<RecordedRequest>& requests() const { return requests_; }
    std::vector<std::string> requestedURLs() const {
        std::vector<std::string> urls;
        for (const auto& recorded : requests_) {
            urls.push_back(recorded.request.url ? recorded.request.url->text() : "");
        }
        return urls;
    }

protected:
    HTTPResult fetch(const HTTPRequest& request, std::stop_token) const override {
        if (!guarding_) {
            requests_.push_back(RecordedRequest{request, false, 0, {}});
        }
        guarding_ = false;
        const std::string url = request.url ? request.url->text() : "";
        const auto found = replies_.find(url);
        if (found == replies_.end() || found->second.empty()) {
            throw SourceError::unreachable(request.hostForErrors());
        }
        const ScriptedReply reply = found->second.front();
        if (found->second.size() > 1) {
            found->second.pop_front();
        }
        if (reply.failure) {
            throw *reply.failure;
        }
        const auto finalURL = reply.finalURL ? URL::parse(*reply.finalURL) : request.url;
        return HTTPResult{reply.body, HTTPResponse(reply.status, *finalURL)};
    }

    HTTPResult fetchGuarded(const HTTPRequest& request, const RedirectPolicy& policy, std::int64_t maxBytes,
                            std::stop_token stop) const override {
        requests_.push_back(RecordedRequest{request, true, maxBytes, policy});
        guarding_ = true;
        return HTTPFetching::fetchGuarded(request, policy, maxBytes, std::move(stop));
    }

private:
    mutable std::map<std::string, std::deque<ScriptedReply>> replies_;
    mutable std::vector<RecordedRequest> requests_;
    mutable bool guarding_ = false;
};

} // namespace td::testing
