#pragma once
// The version-list client: downloads the signed list, keeps the last list that verified in a cache
// file (the envelope byte for byte) and the answer's entity tag and the time of the last download
// in a state file beside it ("feed.json" → "feed.state.json"). The tag is sent only while the
// cached list still verifies, a downloaded list replaces the cache only after it verified, and the
// state file is written after every attempt. One operation at a time; a refresh lets the others
// run while its request is out.

#include "TDApp/Updates/FeedFetchResult.hpp"
#include "TDApp/Updates/FeedProblem.hpp"
#include "TDPlatform/FileURL.hpp"
#include "TDUpdates/HTTP/HTTPFetching.hpp"
#include "TDUpdates/HTTP/URL.hpp"
#include "TDUpdates/VersionList/Bytes.hpp"
#include "TDUpdates/VersionList/Date.hpp"
#include "TDUpdates/VersionList/Feed.hpp"

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace td {

class FeedClient {
public:
    using Clock = std::function<Date()>;

    /// The largest list in bytes: a larger download is refused, so that whatever is stored in the
    /// cache can be read back.
    static constexpr std::size_t largestList = std::size_t{64} << 20U;

    /// Stores the values; reads and writes nothing.
    FeedClient(URL url, Bytes publicKey, FileURL cacheFile, std::shared_ptr<const HTTPFetching> fetcher,
               Clock now = systemClock());
    FeedClient(const FeedClient&) = delete;
    FeedClient& operator=(const FeedClient&) = delete;

    static Clock systemClock();
    /// The state file of a cache file: its name without the last extension, then ".state.json".
    static FileURL stateFile(const FileURL& cacheFile);

    /// Downloads the list once; a body over `largestList` is not read to its end and fails as
    /// unreachable. Never throws: every failure is the result's problem and `lastProblem()`.
    FeedFetchResult refresh();
    /// The cached list, verified with the feed key on every read; none when the file is missing,
    /// unreadable or does not open.
    std::optional<Feed> cached() const;
    /// The time of the last download answered 2xx or 304; none without a readable state file.
    std::optional<Date> lastDownload() const;
    /// Why the last refresh failed; none before the first and after a successful one.
    std::optional<FeedProblem> lastProblem() const;

    const URL& url() const noexcept { return url_; }
    const FileURL& cacheFile() const noexcept { return cacheFile_; }

private:
    /// The contents of the state file.
    struct State {
        std::optional<std::string> etag;
        std::optional<Date> lastDownload;
    };

    State readState() const;
    /// Errors are ignored: the result of a refresh never depends on them.
    void writeState(const State& state) const;
    std::optional<Feed> openCache() const;
    FeedFetchResult finish(const State& state, std::optional<FeedProblem> problem, FeedFetchResult result);
    std::optional<FeedProblem> store(const std::string& body) const;

    const URL url_;
    const Bytes publicKey_;
    const FileURL cacheFile_;
    const std::shared_ptr<const HTTPFetching> fetcher_;
    const Clock now_;

    mutable std::mutex mutex_;
    std::optional<FeedProblem> problem_;
};

} // namespace td
