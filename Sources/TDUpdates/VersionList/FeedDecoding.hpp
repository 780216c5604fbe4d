#pragma once
// Reading the version list's records from parsed JSON, written once for both kinds of parsed
// value: nlohmann-json (the records' JSON coding) and `ListDocument` (opening a signed list). The
// rules are those described in FeedJSON.hpp; failures throw a nlohmann::json::exception.

#include "TDUpdates/VersionList/Feed.hpp"
#include "TDUpdates/VersionList/JSONReading.hpp"
#include "TDUpdates/VersionList/ListDocument.hpp"

namespace td::FeedDecoding {

template <class Value>
Feed feed(const Value& value);
template <class Value>
FeedVendor vendor(const Value& value);
template <class Value>
FeedManager manager(const Value& value);
template <class Value>
FeedRelease release(const Value& value);
template <class Value>
FeedInstaller installer(const Value& value);
template <class Value>
FeedApp app(const Value& value);

#define TD_FEED_DECODING_FOR(Value)                                                                          \
    extern template Feed feed<Value>(const Value&);                                                          \
    extern template FeedVendor vendor<Value>(const Value&);                                                  \
    extern template FeedManager manager<Value>(const Value&);                                                \
    extern template FeedRelease release<Value>(const Value&);                                                \
    extern template FeedInstaller installer<Value>(const Value&);                                            \
    extern template FeedApp app<Value>(const Value&);
TD_FEED_DECODING_FOR(strictjson::NlohmannValue)
TD_FEED_DECODING_FOR(ListDocument::Value)
#undef TD_FEED_DECODING_FOR

} // namespace td::FeedDecoding
