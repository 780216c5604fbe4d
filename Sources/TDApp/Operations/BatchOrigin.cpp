/*
 * Turns a batch origin into JSON text and back, and hashes it. The position of a case in the
 * variant ties everything together: it selects the name written as the single key, the branch that
 * rebuilds the case, and part of the hash. Writing visits the variant to get a payload object and
 * wraps it under the case name. Reading parses the text, finds exactly one known name, checks that
 * its body is an object and hands both to the case reader, whose helpers throw DecodingError on a
 * missing or unsuitable member.
 */
#include "TDApp/Operations/BatchOrigin.hpp"

#include "TDApp/Operations/HashMix.hpp"
#include "TDCore/Records/DecodingError.hpp"

#include <array>
#include <nlohmann/json.hpp>
#include <optional>

namespace td {
namespace {

using nlohmann::json;

// The order must match the alternatives of the variant, since names are looked up by index. A new
// alternative enlarges the array, but a forgotten name compiles and leaves an empty text at the
// end.
constexpr std::array<std::string_view, std::variant_size_v<BatchOrigin::Value>> caseNames{
    "selection",  "brand",         "brands",        "brandFormat", "issue",
    "issueGroup", "storageFormat", "storageUnused", "undo"};

constexpr std::string_view wrongKeyCount = "Invalid number of keys found, expected one.";

// Writing.

json payload(const origin::Selection&) {
    // An explicit empty object is needed, because a default JSON value is null and reading accepts
    // only an object as the body.
    return json::object();
}
json payload(const origin::StorageUnused&) {
    return json::object();
}
json payload(const origin::Brand& brand) {
    // The nested braces form a list of key and value pairs, which the JSON library turns into an
    // object: the name "Abc" gives {"_0":"Abc"}.
    return {{"_0", brand.name}};
}
json payload(const origin::Brands& brands) {
    return {{"_0", brands.count}};
}
json payload(const origin::BrandFormat& brandFormat) {
    // Enumerations are stored as their text values, so reordering the enumerators does not change
    // the meaning of stored text.
    return {{"_0", brandFormat.name}, {"_1", std::string(rawValue(brandFormat.format))}};
}
json payload(const origin::Issue& issue) {
    return {{"_0", std::string(rawValue(issue.kind))}};
}
json payload(const origin::IssueGroup& group) {
    return {{"_0", std::string(rawValue(group.kind))}};
}
json payload(const origin::StorageFormat& storage) {
    return {{"_0", std::string(rawValue(storage.format))}};
}
json payload(const origin::Undo& undo) {
    // This payload has named keys instead of numbered ones; the last branch of readCase must use
    // the same two.
    return {{"batchID", undo.batchID}, {"kind", std::string(rawValue(undo.kind))}};
}

// Reading.

std::string typeName(const json& value) {
    return value.type_name();
}

// The result refers into the given object, which must outlive it.
const json& member(const json& object, std::string_view key) {
    const auto found = object.find(key);
    if (found == object.end()) {
        throw DecodingError(DecodingError::Kind::keyNotFound,
                            "No value associated with key \"" + std::string(key) + "\".");
    }
    return *found;
}

std::string text(const json& object, std::string_view key) {
    const json& value = member(object, key);
    if (!value.is_string()) {
        throw DecodingError(DecodingError::Kind::typeMismatch, "Expected to decode a string for key \"" +
                                                                   std::string(key) + "\" but found " +
                                                                   typeName(value) + " instead.");
    }
    return value.get<std::string>();
}

std::int64_t integer(const json& object, std::string_view key) {
    const json& value = member(object, key);
    // The parser stores non-negative whole numbers as unsigned, so those need a range check before
    // conversion. 5 passes, 9223372036854775808 is one too large and is refused, and 2.0 is
    // refused as a floating-point number.
    if (value.is_number_integer() &&
        (value.is_number_unsigned() ? value.get<std::uint64_t>() <= INT64_MAX : true)) {
        return value.get<std::int64_t>();
    }
    throw DecodingError(DecodingError::Kind::typeMismatch, "Expected to decode an integer for key \"" +
                                                               std::string(key) + "\" but found " +
                                                               typeName(value) + " instead.");
}

// The type label appears only in the error message; the accepted texts come from the enumeration's
// own raw values.
template <HasRawValues E>
E textValue(const json& object, std::string_view key, std::string_view typeLabel) {
    const std::string raw = text(object, key);
    if (const auto parsed = fromRawValue<E>(raw)) {
        return *parsed;
    }
    throw DecodingError(DecodingError::Kind::invalidValue,
                        "Cannot initialize " + std::string(typeLabel) + " from invalid String value " + raw);
}

// The case numbers are positions in the variant and in caseNames, so all three change together.
// The default branch stands for the last index, 8, and would also swallow a newly added one. Cases
// without a payload ignore the body.
BatchOrigin::Value readCase(std::size_t index, const json& body) {
    switch (index) {
    case 0:
        return origin::Selection{};
    case 1:
        return origin::Brand{text(body, "_0")};
    case 2:
        return origin::Brands{integer(body, "_0")};
    case 3:
        return origin::BrandFormat{text(body, "_0"), textValue<PluginFormat>(body, "_1", "PluginFormat")};
    case 4:
        return origin::Issue{textValue<IssueKind>(body, "_0", "IssueKind")};
    case 5:
        return origin::IssueGroup{textValue<IssueKind>(body, "_0", "IssueKind")};
    case 6:
        return origin::StorageFormat{textValue<PluginFormat>(body, "_0", "PluginFormat")};
    case 7:
        return origin::StorageUnused{};
    default:
        return origin::Undo{text(body, "batchID"), textValue<OperationKind>(body, "kind", "OperationKind")};
    }
}

json parsed(std::string_view text) {
    // With exceptions turned off, bad input comes back as a discarded value, so callers see a
    // DecodingError instead of the library's own exception. This test comes first because a
    // discarded value is not an object either and would be reported as a type mismatch.
    json document = json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        throw DecodingError(DecodingError::Kind::dataCorrupted, "The given data was not valid JSON.");
    }
    if (!document.is_object()) {
        throw DecodingError(DecodingError::Kind::typeMismatch,
                            "Expected to decode an object but found " + typeName(document) + " instead.");
    }
    return document;
}

} // namespace

std::string_view BatchOrigin::caseName() const noexcept {
    return caseNames[value_.index()];
}

// A group of 3 brands is written as {"brands":{"_0":3}}, on one line without spaces.
std::string BatchOrigin::json() const {
    // The JSON type is spelled out in full because inside this class the short name means this
    // member function.
    nlohmann::json body = std::visit([](const auto& value) { return payload(value); }, value_);
    nlohmann::json document = nlohmann::json::object();
    document[std::string(caseName())] = std::move(body);
    // Text that is not UTF-8 is written with replacement characters, so writing never fails.
    return document.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

BatchOrigin BatchOrigin::fromJSON(std::string_view text) {
    const nlohmann::json document = parsed(text);
    std::optional<std::size_t> found;
    // The loop goes on after a hit so that a second case name is noticed: a document with both
    // "brand" and "undo" is refused, while "brand" beside an unknown key is read as a brand.
    for (std::size_t index = 0; index < caseNames.size(); ++index) {
        if (!document.contains(caseNames[index])) {
            continue;
        }
        if (found) {
            throw DecodingError(DecodingError::Kind::typeMismatch, std::string(wrongKeyCount));
        }
        found = index;
    }
    if (!found) {
        throw DecodingError(DecodingError::Kind::typeMismatch, std::string(wrongKeyCount));
    }
    const nlohmann::json& body = document.at(caseNames[*found]);
    // Checked here for every case, as the cases without a payload would otherwise accept a number
    // or a text as their body.
    if (!body.is_object()) {
        throw DecodingError(DecodingError::Kind::typeMismatch,
                            "Expected to decode an object for \"" + std::string(caseNames[*found]) +
                                "\" but found " + typeName(body) + " instead.");
    }
    return readCase(*found, body);
}

} // namespace td

namespace {

// A constant is enough for a case without data, because the variant index is mixed in later.
std::size_t payloadHash(const td::origin::Selection&) {
    return 0;
}
std::size_t payloadHash(const td::origin::StorageUnused&) {
    return 0;
}
std::size_t payloadHash(const td::origin::Brand& brand) {
    return std::hash<std::string>{}(brand.name);
}
std::size_t payloadHash(const td::origin::Brands& brands) {
    return std::hash<std::int64_t>{}(brands.count);
}
std::size_t payloadHash(const td::origin::BrandFormat& brandFormat) {
    return td::HashMix().add(brandFormat.name).add(brandFormat.format).value();
}
std::size_t payloadHash(const td::origin::Issue& issue) {
    return std::hash<td::IssueKind>{}(issue.kind);
}
// Gives the same value as an Issue of the same kind; only the index, 4 or 5, tells the two apart
// in the final hash.
std::size_t payloadHash(const td::origin::IssueGroup& group) {
    return std::hash<td::IssueKind>{}(group.kind);
}
std::size_t payloadHash(const td::origin::StorageFormat& storage) {
    return std::hash<td::PluginFormat>{}(storage.format);
}
std::size_t payloadHash(const td::origin::Undo& undo) {
    return td::HashMix().add(undo.batchID).add(undo.kind).value();
}

} // namespace

// Index and payload both come from the compared value, so equal origins get equal hashes, as
// unordered containers require. The function is noexcept, so an exception from a payload hash
// would end the program.
std::size_t std::hash<td::BatchOrigin>::operator()(const td::BatchOrigin& origin) const noexcept {
    const std::size_t payload =
        std::visit([](const auto& value) { return payloadHash(value); }, origin.value());
    return td::HashMix().add(origin.value().index()).addHash(payload).value();
}
