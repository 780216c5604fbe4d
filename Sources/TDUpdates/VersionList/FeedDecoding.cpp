/*
 * Builds the feed's records from parsed JSON: each record function checks that its value is an
 * object, reads the members by name and hands nested values to the next function down, from feed()
 * to vendor(), release() and the rest. The helpers in the unnamed namespace decide what a bad
 * value does: enumeration() and mapOf() throw, while lenientStrings() and lenientAppsCatalog()
 * settle for less data. A record is returned only once its members are read, so a throw leaves no
 * half-filled one. The code is a template over the kind of parsed value, instantiated at the end
 * for both kinds.
 */
#include "TDUpdates/VersionList/FeedDecoding.hpp"

#include "TDCore/Records/RawValue.hpp"

#include <exception>

namespace td::FeedDecoding {
namespace {

using namespace strictjson;

// A text outside the enumeration's RawValues table throws. An unknown "source" therefore fails the
// whole list, while an unknown "kind" costs just its "appsCatalog" entry, since
// lenientAppsCatalog() catches the exception.
template <class E, class Value>
E enumeration(const Value& value) {
    if (!value.isString()) {
        throw DecodingError("expected a text value");
    }
    const auto parsed = fromRawValue<E>(value.string());
    if (!parsed) {
        throw DecodingError("unknown text value " + std::string(value.string()));
    }
    return *parsed;
}

// An absent member gives none, but one that is there has to read: what `read` throws passes on, so
// a "size" written as text fails the installer instead of counting as absent.
template <class T, class Value, class Read>
std::optional<T> optionalValue(const Value& object, std::string_view name, Read read) {
    if (const auto member = optionalMember(object, name)) {
        return read(*member);
    }
    return std::nullopt;
}

/// A map read entry by entry. A name written twice is read as its last entry: an earlier entry
/// of the same name is replaced, and its failure, if any, forgotten.
template <class T, class Value, class Read>
std::map<std::string, T> mapOf(const Value& value, Read read) {
    object(value);
    std::map<std::string, T> out;
    // Failures wait here until the last entry is seen, because a later entry of the same name can
    // still cancel one. With "a" bad and then "a" good, the first stores a failure, the second
    // inserts its value and erases the failure, and the map is returned. With good and then bad,
    // the old value stays in `out`, but the stored failure makes the call throw.
    std::map<std::string, std::exception_ptr, std::less<>> failures;
    value.forEachMember([&](std::string_view key, const Value& entry) {
        try {
            // The hint at the end makes insertion cheap for names in ascending order, as
            // FeedEncoder writes them; any other order still gives the same map.
            out.insert_or_assign(out.end(), std::string(key), read(entry));
            if (!failures.empty()) {
                failures.erase(std::string(key));
            }
        } catch (const nlohmann::json::exception&) {
            failures.insert_or_assign(std::string(key), std::current_exception());
        }
    });
    if (!failures.empty()) {
        // Of several failures the one with the smallest name is thrown, as the map is sorted, not
        // the one met first.
        std::rethrow_exception(failures.begin()->second);
    }
    return out;
}

/// A vendor's "teamIDs" or "installerDomains": the empty list unless the member is a list of texts.
template <class Value>
std::vector<std::string> lenientStrings(const Value& object, std::string_view name) {
    const auto member = optionalMember(object, name);
    if (!member || !member->isArray()) {
        return {};
    }
    // A single element that is no text discards the whole list: ["A", 3] gives the empty list, not
    // ["A"].
    bool allTexts = true;
    member->forEachElement([&](const Value& element) { allTexts = allTexts && element.isString(); });
    return allTexts ? strings(*member) : std::vector<std::string>();
}

/// The list's "appsCatalog": the entries that decode, when the member is an object.
template <class Value>
std::map<std::string, FeedApp> lenientAppsCatalog(const Value& object) {
    std::map<std::string, FeedApp> out;
    const auto member = optionalMember(object, "appsCatalog");
    if (!member || !member->isObject()) {
        return out;
    }
    member->forEachMember([&](std::string_view key, const Value& entry) {
        try {
            out.insert_or_assign(out.end(), std::string(key), app(entry));
        } catch (const nlohmann::json::exception&) {
            // An entry that does not decode is left out (also over an earlier one of the same
            // name); the others stay.
            out.erase(std::string(key));
        }
    });
    return out;
}

// SourceError is read by its nlohmann-json conversion, so a value of either kind is turned into a
// nlohmann value first.
template <class Value>
SourceError sourceError(const Value& value) {
    return value.toNlohmann().template get<SourceError>();
}

// One vendor's successions, used as the entry reader of an outer mapOf(). A bad text inside fails
// that vendor's entry, and a later entry under the same vendor key can still replace it.
template <class Value>
std::map<std::string, std::string> textMap(const Value& value) {
    return mapOf<std::string>(value, [](const Value& entry) { return string(entry); });
}

} // namespace

template <class Value>
FeedManager manager(const Value& in) {
    object(in);
    return {string(requiredMember(in, "name")), string(requiredMember(in, "bundleID"))};
}

// The values fill FeedVendor by position, so their order must follow the fields' declaration.
// Swapping "checkedAt" with "lastOK", or "teamIDs" with "installerDomains", would still compile.
template <class Value>
FeedVendor vendor(const Value& in) {
    object(in);
    return {
        string(requiredMember(in, "name")),
        optionalValue<URL>(in, "website", &url<Value>),
        strings(requiredMember(in, "domains")),
        optionalValue<FeedManager>(in, "manager", &manager<Value>),
        enumeration<FeedSource>(requiredMember(in, "source")),
        optionalValue<Date>(in, "checkedAt", &date<Value>),
        optionalValue<Date>(in, "lastOK", &date<Value>),
        optionalValue<SourceError>(in, "failure", &sourceError<Value>),
        lenientStrings(in, "teamIDs"),
        lenientStrings(in, "installerDomains"),
    };
}

template <class Value>
FeedInstaller installer(const Value& in) {
    object(in);
    return {
        url(requiredMember(in, "url")),
        string(requiredMember(in, "fileName")),
        optionalValue<std::int64_t>(in, "size", &integer<Value>),
        optionalValue<std::string>(in, "sha256", &string<Value>),
    };
}

// Positional as well: "download" and "notes" have the same type, so the compiler would not notice
// an exchange.
template <class Value>
FeedRelease release(const Value& in) {
    object(in);
    return {
        string(requiredMember(in, "version")),
        optionalValue<URL>(in, "download", &url<Value>),
        optionalValue<URL>(in, "notes", &url<Value>),
        enumeration<FeedSource>(requiredMember(in, "source")),
        date(requiredMember(in, "checkedAt")),
        optionalValue<FeedInstaller>(in, "installer", &installer<Value>),
    };
}

template <class Value>
FeedApp app(const Value& in) {
    object(in);
    return {
        string(requiredMember(in, "vendorKey")),
        string(requiredMember(in, "name")),
        enumeration<AppKind>(requiredMember(in, "kind")),
        strings(requiredMember(in, "bundleIDs")),
        optionalValue<std::int64_t>(in, "major", &integer<Value>),
    };
}

// Accepts whatever integer "format" holds; FeedSigning compares it with Feed::currentFormat before
// calling this. "products", "vendorWide" and "apps" share one type and are told apart by position
// alone.
template <class Value>
Feed feed(const Value& in) {
    object(in);
    return {
        integer(requiredMember(in, "format")),
        date(requiredMember(in, "generatedAt")),
        mapOf<FeedVendor>(requiredMember(in, "vendors"), &vendor<Value>),
        mapOf<FeedRelease>(requiredMember(in, "products"), &release<Value>),
        mapOf<FeedRelease>(requiredMember(in, "vendorWide"), &release<Value>),
        mapOf<std::map<std::string, std::string>>(requiredMember(in, "successors"), &textMap<Value>),
        mapOf<FeedRelease>(requiredMember(in, "apps"), &release<Value>),
        strings(requiredMember(in, "catalogProducts")),
        lenientAppsCatalog(in),
    };
}

// Matches the extern template list in the header. A new record function belongs in both, since the
// definitions are visible in this source alone and other callers would otherwise fail to link.
#define TD_FEED_DECODING_FOR(Value)                                                                          \
    template Feed feed<Value>(const Value&);                                                                 \
    template FeedVendor vendor<Value>(const Value&);                                                         \
    template FeedManager manager<Value>(const Value&);                                                       \
    template FeedRelease release<Value>(const Value&);                                                       \
    template FeedInstaller installer<Value>(const Value&);                                                   \
    template FeedApp app<Value>(const Value&);
TD_FEED_DECODING_FOR(strictjson::NlohmannValue)
TD_FEED_DECODING_FOR(ListDocument::Value)
#undef TD_FEED_DECODING_FOR

} // namespace td::FeedDecoding
