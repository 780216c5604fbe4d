/*
 * Connects the records to nlohmann-json. Writing happens here field by field, with nested records
 * converted by their own serializers, so json(feed) walks down from the list to its installers.
 * Reading wraps the value in NlohmannValue and leaves the work to FeedDecoding, so this route and
 * the opening of a signed list follow the same rules. The order of the assignments does not reach
 * the text, as nlohmann-json sorts an object's members by name.
 */
#include "TDUpdates/VersionList/FeedJSON.hpp"

#include "TDUpdates/VersionList/FeedDecoding.hpp"
#include "TDUpdates/VersionList/ISO8601.hpp"

using nlohmann::json;

namespace {

using namespace td;
json textOf(const URL& url) {
    return url.text();
}

json textOf(Date date) {
    return iso8601::text(date);
}

// Starts from an object so that an empty map becomes {} and not null, which reading "vendors" or
// "products" would refuse. emplace() never overwrites, which is harmless here because a map's keys
// are unique.
template <class T>
json objectOf(const std::map<std::string, T>& map) {
    json out = json::object();
    for (const auto& [key, value] : map) {
        out.emplace(key, value);
    }
    return out;
}

} // namespace

void nlohmann::adl_serializer<td::FeedManager>::to_json(json& out, const td::FeedManager& value) {
    out = json::object();
    out["name"] = value.name;
    out["bundleID"] = value.bundleID;
}

td::FeedManager nlohmann::adl_serializer<td::FeedManager>::from_json(const json& in) {
    return td::FeedDecoding::manager(td::strictjson::NlohmannValue(in));
}

// Absent optionals are skipped rather than written as null, while the lists are written even when
// empty: a vendor without teams still gets "teamIDs":[].
void nlohmann::adl_serializer<td::FeedVendor>::to_json(json& out, const td::FeedVendor& value) {
    out = json::object();
    out["name"] = value.name;
    if (value.website) {
        out["website"] = textOf(*value.website);
    }
    out["domains"] = value.domains;
    if (value.manager) {
        out["manager"] = *value.manager;
    }
    // Relies on the enumeration's text conversion being included; by itself nlohmann-json would
    // write an enum as its number, which enumeration() rejects on reading.
    out["source"] = value.source;
    if (value.checkedAt) {
        out["checkedAt"] = textOf(*value.checkedAt);
    }
    if (value.lastOK) {
        out["lastOK"] = textOf(*value.lastOK);
    }
    if (value.failure) {
        out["failure"] = *value.failure;
    }
    out["teamIDs"] = value.teamIDs;
    out["installerDomains"] = value.installerDomains;
}

td::FeedVendor nlohmann::adl_serializer<td::FeedVendor>::from_json(const json& in) {
    return td::FeedDecoding::vendor(td::strictjson::NlohmannValue(in));
}

void nlohmann::adl_serializer<td::FeedInstaller>::to_json(json& out, const td::FeedInstaller& value) {
    out = json::object();
    out["url"] = textOf(value.url);
    out["fileName"] = value.fileName;
    if (value.size) {
        out["size"] = *value.size;
    }
    if (value.sha256) {
        out["sha256"] = *value.sha256;
    }
}

// Returning the record, instead of filling in one passed by reference, lets get<>() work without a
// default-constructed record.
td::FeedInstaller nlohmann::adl_serializer<td::FeedInstaller>::from_json(const json& in) {
    return td::FeedDecoding::installer(td::strictjson::NlohmannValue(in));
}

void nlohmann::adl_serializer<td::FeedRelease>::to_json(json& out, const td::FeedRelease& value) {
    out = json::object();
    out["version"] = value.version;
    if (value.download) {
        out["download"] = textOf(*value.download);
    }
    if (value.notes) {
        out["notes"] = textOf(*value.notes);
    }
    out["source"] = value.source;
    out["checkedAt"] = textOf(value.checkedAt);
    if (value.installer) {
        out["installer"] = *value.installer;
    }
}

td::FeedRelease nlohmann::adl_serializer<td::FeedRelease>::from_json(const json& in) {
    return td::FeedDecoding::release(td::strictjson::NlohmannValue(in));
}

void nlohmann::adl_serializer<td::FeedApp>::to_json(json& out, const td::FeedApp& value) {
    out = json::object();
    out["vendorKey"] = value.vendorKey;
    out["name"] = value.name;
    out["kind"] = value.kind;
    out["bundleIDs"] = value.bundleIDs;
    if (value.major) {
        out["major"] = *value.major;
    }
}

td::FeedApp nlohmann::adl_serializer<td::FeedApp>::from_json(const json& in) {
    return td::FeedDecoding::app(td::strictjson::NlohmannValue(in));
}

// "format" is written as the record holds it, so the caller must set it to Feed::currentFormat: a
// list with 2 can be written, but FeedSigning::open() refuses it. A field added here needs its
// counterpart in FeedDecoding::feed().
void nlohmann::adl_serializer<td::Feed>::to_json(json& out, const td::Feed& value) {
    out = json::object();
    out["format"] = value.format;
    out["generatedAt"] = textOf(value.generatedAt);
    out["vendors"] = objectOf(value.vendors);
    out["products"] = objectOf(value.products);
    out["vendorWide"] = objectOf(value.vendorWide);
    out["successors"] = objectOf(value.successors);
    out["apps"] = objectOf(value.apps);
    out["catalogProducts"] = value.catalogProducts;
    out["appsCatalog"] = objectOf(value.appsCatalog);
}

td::Feed nlohmann::adl_serializer<td::Feed>::from_json(const json& in) {
    return td::FeedDecoding::feed(td::strictjson::NlohmannValue(in));
}
