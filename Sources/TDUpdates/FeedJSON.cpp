/*
 * Converts the feed and its parts to and from JSON through nlohmann's serializer hooks, so that
 * `json(feed)` and `get<Feed>()` work on the whole tree. Writing leaves out optional values that
 * are not set, and reading turns an absent member back into an empty optional. Reading is strict
 * for most members: one bad value fails the whole feed. The vendors' "teamIDs" and
 * "installerDomains" and the list's "appsCatalog" are the exceptions, where bad data shrinks the
 * result instead.
 */
#include "TDUpdates/FeedJSON.hpp"

#include "TDUpdates/ISO8601.hpp"
#include "TDUpdates/JSONReading.hpp"

#include <algorithm>

using nlohmann::json;

namespace {

using namespace td;
using td::strictjson::integer;
using td::strictjson::optionalMember;
using td::strictjson::requiredMember;
using td::strictjson::string;
using td::strictjson::strings;

// Gives `get<T>()` the shape of a plain function, so its address can be passed as the reader to
// `mapOf` and `optionalValue`.
template <class T>
T decoded(const json& value) {
    return value.get<T>();
}

// Only absence gives an empty result; a member that is there but malformed still makes `read`
// throw, so optional does not mean lenient.
template <class T, class Read>
std::optional<T> optionalValue(const json& object, std::string_view name, Read read) {
    if (const json* member = optionalMember(object, name)) {
        return read(*member);
    }
    return std::nullopt;
}

// An exception from `read` leaves the function, so a single bad entry rejects the whole map,
// unlike in `lenientAppsCatalog`.
template <class T>
std::map<std::string, T> mapOf(const json& value, T (*read)(const json&)) {
    td::strictjson::object(value);
    std::map<std::string, T> out;
    for (auto entry = value.begin(); entry != value.end(); ++entry) {
        // nlohmann's default object iterates in key order, so each new key belongs at the end and
        // the hint spares the search.
        out.emplace_hint(out.end(), entry.key(), read(entry.value()));
    }
    return out;
}

// Serves as the inner reader for "successors", whose values are themselves maps from text to text.
std::map<std::string, std::string> textMap(const json& value) {
    return mapOf<std::string>(value, &td::strictjson::string);
}

/// A vendor's "teamIDs" or "installerDomains": the empty list unless the member is a list of texts.
std::vector<std::string> lenientStrings(const json& object, std::string_view name) {
    const json* member = optionalMember(object, name);
    // The order of the tests matters: the pointer is checked before it is used, and the elements
    // are looked at only in an array. One wrong element discards the list, so ["A", 5] gives an
    // empty list and not ["A"].
    if (member == nullptr || !member->is_array() ||
        !std::all_of(member->begin(), member->end(),
                     [](const json& element) { return element.is_string(); })) {
        return {};
    }
    return strings(*member);
}

/// The list's "appsCatalog": the entries that decode, when the member is an object.
std::map<std::string, FeedApp> lenientAppsCatalog(const json& object) {
    std::map<std::string, FeedApp> out;
    const json* member = optionalMember(object, "appsCatalog");
    if (member == nullptr || !member->is_object()) {
        return out;
    }
    for (auto entry = member->begin(); entry != member->end(); ++entry) {
        // The entry is decoded before anything is inserted, so a failure leaves `out` as it was.
        // Of two entries where one throws a JSON exception, the map holds the other; exceptions of
        // other types still end the read.
        try {
            out.emplace_hint(out.end(), entry.key(), entry.value().get<FeedApp>());
        } catch (const json::exception&) {
            // An entry that does not decode is left out; the others stay.
        }
    }
    return out;
}

json textOf(const URL& url) {
    return url.text();
}

json textOf(Date date) {
    return iso8601::text(date);
}

// Starting from an object makes an empty map come out as {} and not as null, which matters because
// `mapOf` expects an object when reading it back.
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

// Returns a finished value instead of filling one passed in, a form nlohmann supports for types
// without a default constructor; the readers below do the same.
td::FeedManager nlohmann::adl_serializer<td::FeedManager>::from_json(const json& in) {
    td::strictjson::object(in);
    return {string(requiredMember(in, "name")), string(requiredMember(in, "bundleID"))};
}

void nlohmann::adl_serializer<td::FeedVendor>::to_json(json& out, const td::FeedVendor& value) {
    out = json::object();
    out["name"] = value.name;
    // The test keeps the key out of the object altogether when there is no value, rather than
    // writing a null.
    if (value.website) {
        out["website"] = textOf(*value.website);
    }
    out["domains"] = value.domains;
    if (value.manager) {
        out["manager"] = *value.manager;
    }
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
    // Both lists are written even when empty, although the reader would accept their absence.
    out["teamIDs"] = value.teamIDs;
    out["installerDomains"] = value.installerDomains;
}

td::FeedVendor nlohmann::adl_serializer<td::FeedVendor>::from_json(const json& in) {
    td::strictjson::object(in);
    // The values are matched to the fields by position, not by name. "checkedAt" and "lastOK" have
    // the same type, as do the last two lists, so swapping either pair would still compile and
    // silently mix them up. Braces also evaluate from left to right, so the first bad member
    // decides which exception is thrown.
    return {
        string(requiredMember(in, "name")),
        optionalValue<URL>(in, "website", &td::strictjson::url),
        strings(requiredMember(in, "domains")),
        optionalValue<FeedManager>(in, "manager", &decoded<FeedManager>),
        decoded<FeedSource>(requiredMember(in, "source")),
        optionalValue<Date>(in, "checkedAt", &td::strictjson::date),
        optionalValue<Date>(in, "lastOK", &td::strictjson::date),
        optionalValue<SourceError>(in, "failure", &decoded<SourceError>),
        lenientStrings(in, "teamIDs"),
        lenientStrings(in, "installerDomains"),
    };
}

void nlohmann::adl_serializer<td::FeedInstaller>::to_json(json& out, const td::FeedInstaller& value) {
    out = json::object();
    out["url"] = textOf(value.url);
    out["fileName"] = value.fileName;
    // Tests whether a size is known, not whether it is nonzero: a size of 0 is still written as 0.
    if (value.size) {
        out["size"] = *value.size;
    }
    if (value.sha256) {
        out["sha256"] = *value.sha256;
    }
}

td::FeedInstaller nlohmann::adl_serializer<td::FeedInstaller>::from_json(const json& in) {
    td::strictjson::object(in);
    return {
        td::strictjson::url(requiredMember(in, "url")),
        string(requiredMember(in, "fileName")),
        optionalValue<std::int64_t>(in, "size", &integer),
        optionalValue<std::string>(in, "sha256", &string),
    };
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
    // Unlike the vendor's "checkedAt", this date is not optional, and the reader rejects a release
    // without it.
    out["checkedAt"] = textOf(value.checkedAt);
    if (value.installer) {
        out["installer"] = *value.installer;
    }
}

td::FeedRelease nlohmann::adl_serializer<td::FeedRelease>::from_json(const json& in) {
    td::strictjson::object(in);
    // "download" and "notes" are both optional addresses side by side, so their order here must
    // follow the fields exactly.
    return {
        string(requiredMember(in, "version")),
        optionalValue<URL>(in, "download", &td::strictjson::url),
        optionalValue<URL>(in, "notes", &td::strictjson::url),
        decoded<FeedSource>(requiredMember(in, "source")),
        td::strictjson::date(requiredMember(in, "checkedAt")),
        optionalValue<FeedInstaller>(in, "installer", &decoded<FeedInstaller>),
    };
}

void nlohmann::adl_serializer<td::FeedApp>::to_json(json& out, const td::FeedApp& value) {
    out = json::object();
    out["vendorKey"] = value.vendorKey;
    out["name"] = value.name;
    out["kind"] = value.kind;
    out["bundleIDs"] = value.bundleIDs;
    // A major of 0 is a value and gets written; only an unset one is left out.
    if (value.major) {
        out["major"] = *value.major;
    }
}

td::FeedApp nlohmann::adl_serializer<td::FeedApp>::from_json(const json& in) {
    td::strictjson::object(in);
    return {
        string(requiredMember(in, "vendorKey")),
        string(requiredMember(in, "name")),
        decoded<AppKind>(requiredMember(in, "kind")),
        strings(requiredMember(in, "bundleIDs")),
        optionalValue<std::int64_t>(in, "major", &integer),
    };
}

// The key names are the contract with `from_json` below: renaming a strictly read one on one side
// only makes the written feed unreadable.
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
    td::strictjson::object(in);
    // The format number is read here but not judged; `FeedSigning::open` compares it with the
    // supported one before it starts this conversion. "products" and "vendorWide" share a type, so
    // exchanging them would go unnoticed by the compiler.
    return {
        integer(requiredMember(in, "format")),
        td::strictjson::date(requiredMember(in, "generatedAt")),
        mapOf<FeedVendor>(requiredMember(in, "vendors"), &decoded<FeedVendor>),
        mapOf<FeedRelease>(requiredMember(in, "products"), &decoded<FeedRelease>),
        mapOf<FeedRelease>(requiredMember(in, "vendorWide"), &decoded<FeedRelease>),
        mapOf<std::map<std::string, std::string>>(requiredMember(in, "successors"), &textMap),
        mapOf<FeedRelease>(requiredMember(in, "apps"), &decoded<FeedRelease>),
        strings(requiredMember(in, "catalogProducts")),
        lenientAppsCatalog(in),
    };
}
