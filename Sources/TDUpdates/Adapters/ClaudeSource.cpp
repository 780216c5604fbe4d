/*
 * Asks the Messages API for the versions of one vendor's products, in chunks, and merges the
 * reports into one answer. For each chunk an `Exchange` posts the request, repeats it while the
 * model pauses its turn, and returns the reported plugins with the usage; `store` then matches the
 * entries to products and keeps the releases that pass validation. Chunks run one after another,
 * and a failed one normally leaves the releases of the others in place. Status 401 or 403, or the
 * failure of every chunk, throws instead.
 */
#include "TDUpdates/Adapters/ClaudeSource.hpp"

#include "TDUpdates/Adapters/ClaudeRequest.hpp"
#include "TDUpdates/Adapters/SourceSupport.hpp"
#include "TDUpdates/Finding/ProductMatcher.hpp"
#include "TDUpdates/VersionList/ReleaseValidator.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>

namespace td {

const std::string ClaudeSource::host = "api.anthropic.com";
const std::string ClaudeSource::defaultModel = "claude-sonnet-5-5";

const URL& ClaudeSource::endpoint() {
    static const URL address = sources::fixedURL("https://" + host + "/v1/messages");
    return address;
}

namespace {

constexpr std::size_t chunkSize = 25;
constexpr int maxContinuations = 3;

struct Report {
    nlohmann::json plugins;
    ClaudeUsage usage;
};

/// One exchange about one chunk: the request, and a continuation after each paused turn.
class Exchange {
public:
    // Keeps references, not copies, so the arguments must outlive the exchange; `check` uses it as
    // a temporary within one statement.
    Exchange(const std::string& apiKey, const std::string& model, const std::string& vendorName,
             const std::vector<std::string>& domains, const std::vector<ProductQuery>& chunk)
        : apiKey_(apiKey), model_(model), vendorName_(vendorName), domains_(domains), chunk_(chunk) {}

    // Sends until the turn ends for a reason other than a pause. Any reason but a refusal or a
    // pause, even a missing one, goes on to the report reader, which throws if there is no usable
    // report. Usage is summed over the requests of the chunk.
    Report run(const HTTPFetching& fetcher) {
        nlohmann::json pending = nlohmann::json::array();
        ClaudeUsage usage;
        for (int continuations = 0;; ++continuations) {
            const nlohmann::json answer = send(fetcher, pending);
            usage += ClaudeRequest::usage(answer);
            const auto contentMember = answer.find("content");
            const nlohmann::json content = contentMember != answer.end() && contentMember->is_array()
                                               ? *contentMember
                                               : nlohmann::json::array();
            const auto stop = answer.find("stop_reason");
            const std::string reason =
                stop != answer.end() && stop->is_string() ? stop->get<std::string>() : "";
            if (reason == "refusal") {
                throw SourceError::refused();
            }
            if (reason != "pause_turn") {
                return Report{reportedPlugins(content), usage};
            }
            // The blocks of successive paused turns pile up in one list, so after two pauses the
            // next request carries the blocks of both.
            for (const auto& block : content) {
                pending.push_back(block);
            }
            // `continuations` runs from 0 to 3, so a chunk takes at most four requests: a fourth
            // paused answer throws.
            if (continuations == maxContinuations) {
                throw SourceError::invalidAnswer(ClaudeSource::host);
            }
        }
    }

private:
    HTTPRequest request(const nlohmann::json& pending) const {
        HTTPRequest made(ClaudeSource::endpoint(), "POST");
        made.timeout = Seconds(180);
        made.headers.set("x-api-key", apiKey_);
        made.headers.set("anthropic-version", "2023-06-01");
        made.headers.set("anthropic-beta", "server-side-fallback-2026-07-01");
        made.headers.set("content-type", "application/json");
        nlohmann::json extra = nlohmann::json::array();
        // The first request has nothing pending and holds just the user prompt; an assistant
        // message with empty content is not added.
        if (!pending.empty()) {
            extra.push_back({{"role", "assistant"}, {"content", pending}});
        }
        made.body = ClaudeRequest::body(model_, vendorName_, domains_, chunk_, extra);
        return made;
    }

    /// The answer as a JSON object. The request follows no redirect, not even one back to the
    /// endpoint: a redirect would carry the key away, or send it again and again. The network
    /// fetcher fails a refused redirect as unreachable; a fetcher that hands the redirect answer
    /// back gives its status, which is not one the source accepts.
    nlohmann::json send(const HTTPFetching& fetcher, const nlohmann::json& pending) const {
        const RedirectPolicy noRedirect = [](const URL&) { return false; };
        const HTTPResult result = fetcher.data(request(pending), noRedirect, ClaudeSource::maxAnswerBytes);
        if (result.response.status < 200 || result.response.status > 299) {
            throw SourceError::http(result.response.status, ClaudeSource::host);
        }
        // Parsing without exceptions gives a discarded value for bad JSON, so one test covers both
        // broken text and a non-object, and `run` can call `find` on the result.
        nlohmann::json answer = nlohmann::json::parse(result.body, nullptr, false);
        if (!answer.is_object()) {
            throw SourceError::invalidAnswer(ClaudeSource::host);
        }
        return answer;
    }

    // The first `report_versions` call decides: if its input is malformed the loop stops and
    // throws, without trying a later block. An empty plugin list is accepted, so a chunk with
    // nothing to report is not a failure.
    static nlohmann::json reportedPlugins(const nlohmann::json& content) {
        for (const auto& block : content) {
            if (!block.is_object() || block.value("type", nlohmann::json()) != "tool_use" ||
                block.value("name", nlohmann::json()) != "report_versions") {
                continue;
            }
            const auto input = block.find("input");
            if (input == block.end() || !input->is_object()) {
                break;
            }
            const auto plugins = input->find("plugins");
            if (plugins == input->end() || !plugins->is_array() ||
                !std::all_of(plugins->begin(), plugins->end(),
                             [](const auto& entry) { return entry.is_object(); })) {
                break;
            }
            return *plugins;
        }
        throw SourceError::invalidAnswer(ClaudeSource::host);
    }

    const std::string& apiKey_;
    const std::string& model_;
    const std::string& vendorName_;
    const std::vector<std::string>& domains_;
    const std::vector<ProductQuery>& chunk_;
};

std::optional<std::string> textMember(const nlohmann::json& entry, const char* member) {
    const auto found = entry.find(member);
    if (found == entry.end() || !found->is_string()) {
        return std::nullopt;
    }
    return found->get<std::string>();
}

std::optional<URL> addressMember(const nlohmann::json& entry, const char* member) {
    const auto text = textMember(entry, member);
    return text ? URL::parse(*text) : std::nullopt;
}

// An exact name wins before the matcher is asked, and only the products of this chunk are offered
// to it.
std::optional<ProductQuery> productNamed(const std::string& name, const std::string& vendorName,
                                         const std::vector<ProductQuery>& chunk) {
    const auto exact = std::find_if(chunk.begin(), chunk.end(),
                                    [&name](const ProductQuery& product) { return product.name == name; });
    if (exact != chunk.end()) {
        return *exact;
    }
    return ProductMatcher::match(name, vendorName, chunk, {});
}

/// The reported entries of one chunk that name a product of it and a valid release, first wins.
void store(const nlohmann::json& plugins, const std::string& vendorName,
           const std::vector<std::string>& domains, const std::vector<ProductQuery>& chunk,
           SourceAnswer& answer) {
    for (const auto& entry : plugins) {
        const auto name = textMember(entry, "name");
        const auto version = textMember(entry, "version");
        if (!name || !version) {
            continue;
        }
        const auto product = productNamed(*name, vendorName, chunk);
        if (!product || answer.releases.contains(product->productID)) {
            continue;
        }
        FoundRelease release{*version, std::nullopt, std::nullopt, std::nullopt};
        // Without domains there is nothing to hold the reported links against, so only the version
        // is taken.
        if (!domains.empty()) {
            release.downloadURL = addressMember(entry, "download_url");
            release.releaseNotesURL = addressMember(entry, "release_notes_url");
        }
        // An entry that fails validation stores nothing, so a later entry for the same product can
        // still fill the place.
        if (auto cleaned = ReleaseValidator::clean(release, domains)) {
            answer.releases.emplace(product->productID, std::move(*cleaned));
        }
    }
}

} // namespace

SourceAnswer ClaudeSource::check(const std::string& vendorName, const std::vector<std::string>& domains,
                                 const std::vector<ProductQuery>& products,
                                 const HTTPFetching& fetcher) const {
    SourceAnswer answer;
    answer.usage = ClaudeUsage{};
    std::optional<SourceError> firstError;
    std::size_t chunks = 0;
    // 60 products give chunks of 25, 25 and 10, starting at 0, 25 and 50; `std::min` keeps the
    // last end inside the list.
    for (std::size_t start = 0; start < products.size(); start += chunkSize) {
        ++chunks;
        const std::vector<ProductQuery> chunk(
            products.begin() + static_cast<std::ptrdiff_t>(start),
            products.begin() + static_cast<std::ptrdiff_t>(std::min(start + chunkSize, products.size())));
        try {
            const Report report = Exchange(apiKey_, model_, vendorName, domains, chunk).run(fetcher);
            *answer.usage += report.usage;
            store(report.plugins, vendorName, domains, chunk, answer);
        } catch (const SourceError& error) {
            // These statuses concern the key, which the chunks share, so the check ends here and
            // the releases gathered so far are dropped.
            if (error.kind() == SourceError::Case::http && (error.status() == 401 || error.status() == 403)) {
                throw;
            }
            ++answer.failedChunks;
            if (!firstError) {
                firstError = error;
            }
        }
    }
    // With 2 of 3 chunks failed the answer is still returned, with `failedChunks` at 2. The
    // `chunks > 0` test matters for an empty product list, where 0 equals 0 and `firstError` holds
    // nothing.
    if (chunks > 0 && static_cast<std::size_t>(answer.failedChunks) == chunks) {
        throw *firstError;
    }
    return answer;
}

} // namespace td
