#pragma once
// The JSON form of the version list's records. Each record is an object of its fields' names;
// absent optionals are left out; URLs are absolute address texts, dates ISO 8601 text, enumerations
// their text values, a vendor's failure the keyed form of `SourceError`.
//
// Reading is strict: a required member that is missing, null or of another type, an address or
// date that does not parse, or an unknown enumeration text fails the record and with it the whole
// list (a nlohmann::json exception). Members the records do not define are ignored. Two members are
// read leniently: a vendor's "teamIDs" and "installerDomains" become the empty list when they are
// not a list of texts, and the list's "appsCatalog" the empty map when it is not an object; an
// entry of "appsCatalog" that does not decode is left out.

#include "TDCore/Records/RawValueJSON.hpp"
#include "TDUpdates/VersionList/Feed.hpp"

#include <nlohmann/json.hpp>

template <>
struct nlohmann::adl_serializer<td::Feed> {
    static void to_json(nlohmann::json& json, const td::Feed& value);
    static td::Feed from_json(const nlohmann::json& json);
};

template <>
struct nlohmann::adl_serializer<td::FeedVendor> {
    static void to_json(nlohmann::json& json, const td::FeedVendor& value);
    static td::FeedVendor from_json(const nlohmann::json& json);
};

template <>
struct nlohmann::adl_serializer<td::FeedManager> {
    static void to_json(nlohmann::json& json, const td::FeedManager& value);
    static td::FeedManager from_json(const nlohmann::json& json);
};

template <>
struct nlohmann::adl_serializer<td::FeedRelease> {
    static void to_json(nlohmann::json& json, const td::FeedRelease& value);
    static td::FeedRelease from_json(const nlohmann::json& json);
};

template <>
struct nlohmann::adl_serializer<td::FeedInstaller> {
    static void to_json(nlohmann::json& json, const td::FeedInstaller& value);
    static td::FeedInstaller from_json(const nlohmann::json& json);
};

template <>
struct nlohmann::adl_serializer<td::FeedApp> {
    static void to_json(nlohmann::json& json, const td::FeedApp& value);
    static td::FeedApp from_json(const nlohmann::json& json);
};
