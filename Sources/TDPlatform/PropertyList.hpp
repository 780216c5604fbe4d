#pragma once
// Property lists as a small value tree: binary and XML lists read and written with libplist, XML in
// UTF-8 (with or without a byte-order mark) or in UTF-16 with its mark, and the old text form read
// by our own reader. Parsing never throws and never aborts: input that is not a property list, or
// that libplist could not survive, yields nothing.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace td {

class PlistValue;
using PlistArray = std::vector<PlistValue>;
/// Keys and values in the order the file holds them.
using PlistDictionary = std::vector<std::pair<std::string, PlistValue>>;
struct PlistData {
    std::string bytes;
    friend bool operator==(const PlistData&, const PlistData&) = default;
};
struct PlistDate {
    double secondsSince2001 = 0;
    friend bool operator==(const PlistDate&, const PlistDate&) = default;
};

class PlistValue {
public:
    using Storage = std::variant<std::string, std::int64_t, double, bool, PlistArray, PlistDictionary,
                                 PlistData, PlistDate>;

    PlistValue() : storage_(std::string()) {}
    PlistValue(std::string text) : storage_(std::move(text)) {}
    PlistValue(const char* text) : storage_(std::string(text)) {}
    PlistValue(std::int64_t number) : storage_(number) {}
    PlistValue(int number) : storage_(std::int64_t{number}) {}
    PlistValue(double number) : storage_(number) {}
    PlistValue(bool flag) : storage_(flag) {}
    PlistValue(PlistArray array) : storage_(std::move(array)) {}
    PlistValue(PlistDictionary dictionary) : storage_(std::move(dictionary)) {}
    PlistValue(PlistData data) : storage_(std::move(data)) {}
    PlistValue(PlistDate date) : storage_(date) {}

    const Storage& storage() const noexcept { return storage_; }

    const std::string* string() const noexcept { return std::get_if<std::string>(&storage_); }
    const std::int64_t* integer() const noexcept { return std::get_if<std::int64_t>(&storage_); }
    const double* real() const noexcept { return std::get_if<double>(&storage_); }
    const bool* boolean() const noexcept { return std::get_if<bool>(&storage_); }
    const PlistArray* array() const noexcept { return std::get_if<PlistArray>(&storage_); }
    const PlistDictionary* dictionary() const noexcept { return std::get_if<PlistDictionary>(&storage_); }
    const PlistData* data() const noexcept { return std::get_if<PlistData>(&storage_); }

    /// The value under `key` when this is a dictionary holding it (the first such key).
    const PlistValue* find(std::string_view key) const noexcept;

    friend bool operator==(const PlistValue&, const PlistValue&) = default;

private:
    Storage storage_;
};

namespace propertyList {

/// Deepest nesting of arrays and dictionaries that is read; deeper input yields nothing.
inline constexpr int maximumDepth = 512;
/// Most values a list may hold (counting shared objects of binary lists at every place they are
/// used); more yields nothing.
inline constexpr std::uint64_t maximumValues = std::uint64_t{1} << 18U;

/// Parses a binary, XML or old text form property list.
std::optional<PlistValue> parse(std::string_view bytes);

std::string toXML(const PlistValue& value);
std::string toBinary(const PlistValue& value);

} // namespace propertyList
} // namespace td
