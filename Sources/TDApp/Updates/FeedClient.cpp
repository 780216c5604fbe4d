/*
 * Downloads the signed version list, checks it, and keeps it on disk with a small JSON state file.
 * A refresh takes the state and the tag decision under the mutex, releases it for the request, and
 * takes it again to judge the answer. Once the lock is held again, its outcomes leave through
 * `finish`, which records the problem and writes the state. The private helpers do not lock, so
 * their callers must hold the mutex. The list itself is opened with the key both before it is
 * stored and when it is read back.
 */
#include "TDApp/Updates/FeedClient.hpp"

#include "TDPlatform/AtomicFile.hpp"
#include "TDPlatform/FileSystem.hpp"
#include "TDUpdates/VersionList/FeedError.hpp"
#include "TDUpdates/VersionList/FeedSigning.hpp"

#include <chrono>
#include <cmath>
#include <nlohmann/json.hpp>

namespace td {
namespace {

using namespace std::chrono;

/// Seconds from 1970-01-01 to 2001-01-01, the reference date of the state file's time.
constexpr std::int64_t referenceOffset = 978'307'200;
/// Times further than this from the reference date do not fit a `Date`; a state file holding one
/// is unreadable.
constexpr double largestSeconds = 9.0e9;
constexpr double requestTimeout = 60;
constexpr std::size_t largestState = std::size_t{1} << 20U;

// Rounding down keeps the fraction at zero or above, also for times before 1970. Whole seconds are
// written as an integer, others as a JSON double: 978307201.5 seconds after 1970 gives whole
// 978307201, since 1 and the text "1.5".
std::string secondsSinceReference(Date date) {
    const auto whole = floor<seconds>(date.time_since_epoch());
    const auto fraction = duration_cast<nanoseconds>(date.time_since_epoch() - whole);
    const std::int64_t since = whole.count() - referenceOffset;
    if (fraction.count() == 0) {
        return std::to_string(since);
    }
    return nlohmann::json(static_cast<double>(since) + static_cast<double>(fraction.count()) / 1e9).dump();
}

std::optional<Date> dateFromReference(double value) {
    // The finite test is needed because a comparison with NaN is false and would let it through to
    // the integer casts below.
    if (!std::isfinite(value) || std::fabs(value) > largestSeconds) {
        return std::nullopt;
    }
    // Rounding down gives a fraction from 0 to 1 for negative values too: -1.25 splits into -2 and
    // 0.75, which add up to the same time.
    const double whole = std::floor(value);
    const auto fraction = nanoseconds(std::llround((value - whole) * 1e9));
    return Date(seconds(static_cast<std::int64_t>(whole) + referenceOffset)) +
           duration_cast<Date::duration>(fraction);
}

FeedProblem problemOf(const FeedError& error) {
    switch (error.kind()) {
    case FeedError::Case::badSignature:
        return FeedProblem::badSignature();
    case FeedError::Case::unsupportedFormat:
        return FeedProblem::unsupportedFormat();
    case FeedError::Case::malformed:
        break;
    }
    return FeedProblem::malformed();
}

} // namespace

FeedClient::FeedClient(URL url, Bytes publicKey, FileURL cacheFile,
                       std::shared_ptr<const HTTPFetching> fetcher, Clock now)
    : url_(std::move(url)), publicKey_(std::move(publicKey)), cacheFile_(std::move(cacheFile)),
      fetcher_(std::move(fetcher)), now_(std::move(now)) {}

FeedClient::Clock FeedClient::systemClock() {
    return [] { return system_clock::now(); };
}

FileURL FeedClient::stateFile(const FileURL& cacheFile) {
    return cacheFile.parent().appending(cacheFile.lastComponentWithoutExtension() + ".state.json");
}

FeedFetchResult FeedClient::refresh() {
    std::unique_lock lock(mutex_);
    const State start = readState();
    HTTPRequest request(url_, "GET");
    request.timeout = Seconds(requestTimeout);
    // Without a list that opens, a 304 would confirm something that cannot be used, so the tag is
    // left out and the full list is requested.
    if (start.etag && openCache()) {
        request.headers.set("If-None-Match", *start.etag);
    }
    // From here to the next lock only locals and const members may be used; `start` is a copy, so
    // it stays as read before the request.
    lock.unlock();

    std::optional<HTTPResult> answer;
    try {
        // Any address may be followed; only the size is bounded.
        answer = fetcher_->data(request, {}, static_cast<std::int64_t>(largestList));
    } catch (...) {
        // Whatever the fetcher threw, there was no usable answer.
    }

    lock.lock();
    if (!answer) {
        return finish(start, FeedProblem::unreachable(), FeedFetchResult::failed(FeedProblem::unreachable()));
    }
    const int status = answer->response.status;
    if (status == 304 && request.headers.contains("If-None-Match")) {
        // A 304 carries over the tag and moves only the time, since the cached list stays as it
        // is.
        State next = start;
        next.lastDownload = now_();
        return finish(next, std::nullopt, FeedFetchResult::notModified());
    }
    if (status < 200 || status > 299) {
        // A 304 to a request without a tag is no confirmation of anything cached.
        return finish(start, FeedProblem::http(status), FeedFetchResult::failed(FeedProblem::http(status)));
    }
    // On a refused or unstored list the old state is written back, so the new answer's tag is
    // never saved without its list.
    if (const auto problem = store(answer->body)) {
        return finish(start, problem, FeedFetchResult::failed(*problem));
    }
    // The cache is already written here. The state is built from this answer alone, so the
    // previous tag is not carried over.
    return finish(State{answer->response.value("ETag"), now_()}, std::nullopt, FeedFetchResult::updated());
}

std::optional<Feed> FeedClient::cached() const {
    const std::lock_guard lock(mutex_);
    return openCache();
}

std::optional<Date> FeedClient::lastDownload() const {
    const std::lock_guard lock(mutex_);
    return readState().lastDownload;
}

std::optional<FeedProblem> FeedClient::lastProblem() const {
    const std::lock_guard lock(mutex_);
    return problem_;
}

// Needs the mutex held. Passing no problem clears the one left by an earlier refresh.
FeedFetchResult FeedClient::finish(const State& state, std::optional<FeedProblem> problem,
                                   FeedFetchResult result) {
    problem_ = problem;
    writeState(state);
    return result;
}

// Returns none on success. The body is opened before anything on disk is touched, so a list that
// fails the check leaves the existing cache alone; the opened list is dropped because only the
// original bytes are kept.
std::optional<FeedProblem> FeedClient::store(const std::string& body) const {
    try {
        (void)FeedSigning::open(bytesOf(body), publicKey_);
    } catch (const FeedError& error) {
        return problemOf(error);
    } catch (...) {
        return FeedProblem::malformed();
    }
    if (!fileSystem::createDirectories(cacheFile_.parent().path())) {
        return FeedProblem::malformed();
    }
    if (writeFileAtomically(cacheFile_.path(), body)) {
        return FeedProblem::malformed();
    }
    return std::nullopt;
}

std::optional<Feed> FeedClient::openCache() const {
    const auto bytes = fileSystem::readFile(cacheFile_.path(), largestList);
    if (!bytes) {
        return std::nullopt;
    }
    try {
        return FeedSigning::open(bytesOf(*bytes), publicKey_);
    } catch (...) {
        return std::nullopt;
    }
}

// All or nothing: a field of the wrong type empties the whole state, while a missing or null field
// leaves only itself empty. A valid tag beside a "lastDownload" holding text is therefore dropped
// too.
FeedClient::State FeedClient::readState() const {
    const auto text = fileSystem::readFile(stateFile(cacheFile_).path(), largestState);
    if (!text) {
        return {};
    }
    // With exceptions turned off, broken JSON comes back as a discarded value, which is no object
    // and so ends in the empty state.
    const auto json = nlohmann::json::parse(*text, nullptr, false);
    if (!json.is_object()) {
        return {};
    }
    State state;
    if (const auto etag = json.find("etag"); etag != json.end() && !etag->is_null()) {
        if (!etag->is_string()) {
            return {};
        }
        state.etag = etag->get<std::string>();
    }
    if (const auto last = json.find("lastDownload"); last != json.end() && !last->is_null()) {
        if (!last->is_number()) {
            return {};
        }
        state.lastDownload = dateFromReference(last->get<double>());
        if (!state.lastDownload) {
            return {};
        }
    }
    return state;
}

void FeedClient::writeState(const State& state) const {
    std::string text = "{";
    if (state.etag) {
        // By default `dump` throws on bytes that are not UTF-8; a tag comes from the server, so
        // such bytes are replaced to keep the refresh from throwing.
        text += "\"etag\":" +
                nlohmann::json(*state.etag).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    if (state.lastDownload) {
        text += std::string(state.etag ? "," : "") +
                "\"lastDownload\":" + secondsSinceReference(*state.lastDownload);
    }
    text += "}";
    (void)writeFileAtomically(stateFile(cacheFile_).path(), text);
}

} // namespace td
