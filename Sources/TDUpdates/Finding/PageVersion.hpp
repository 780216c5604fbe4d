#pragma once
// Reading one vendor page as text, and picking the newest of the version texts found on it.

#include "TDUpdates/HTTP/HTTPFetching.hpp"
#include "TDUpdates/HTTP/URL.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace td::PageVersion {

/// The most a vendor page may hold. Real download and release-notes pages are well below 2 MiB;
/// a larger answer is a broken or hostile page and fails as unreachable before it fills memory.
inline constexpr std::int64_t maxPageBytes = 8 * 1024 * 1024;

/// The page at `url` as text (invalid UTF-8 replaced), read through the guarded fetch: at most
/// `maxPageBytes`, and only from HTTPS addresses on `host` or beneath it, so a redirect off the
/// vendor's site is refused. A status other than 200 throws `SourceError::http` with `host`.
std::string fetch(const URL& url, const std::string& host, const HTTPFetching& fetcher);

/// The GET request every source sends for a page: a 30-second time-out, no header of its own.
HTTPRequest pageRequest(const URL& url);
/// The guarded read of `request` with the cap and the redirect rule of `fetch`; no status check.
HTTPResult guardedRead(const HTTPRequest& request, const std::string& host, const HTTPFetching& fetcher);

/// The newest of the version texts, unchanged; the earliest wins among equal versions, and a text
/// that is no version counts as 0. None for an empty list.
std::optional<std::string> newest(const std::vector<std::string>& versions);

} // namespace td::PageVersion
