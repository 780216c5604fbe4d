#pragma once
// A JSON text such as the version list parsed with simdjson's DOM parser, for reading large texts
// quickly, with the readings of nlohmann-json (which the records' own JSON coding uses): a leading
// byte-order mark is skipped, a NUL byte after the value ends the text, a repeated member name is
// read as its last occurrence, and integers are told from other numbers the same way. Texts that
// nlohmann-json may read but the parser does not, nested deeper than `maximumDepth` or with an
// integer beyond 64 bits, are reported as beyond the parser (as is any text with a number the
// parser refuses, since it does not say which), so that the caller can hand them to nlohmann-json.

#include <cstddef>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <simdjson.h>
#include <string_view>

namespace td {

class ListDocument {
public:
    enum class Status { parsed, invalid, beyondParser };
    static constexpr std::size_t maximumDepth = simdjson::DEFAULT_MAX_DEPTH;

    class Value;

    /// Parses `text`, which need not outlive the document.
    explicit ListDocument(std::string_view text);
    // The values point into the parser's own document, which therefore never moves.
    ListDocument(const ListDocument&) = delete;
    ListDocument& operator=(const ListDocument&) = delete;

    Status status() const noexcept { return status_; }
    /// The document's value; only when `status()` is `parsed`.
    Value root() const;

private:
    simdjson::dom::parser parser_;
    simdjson::dom::element root_;
    Status status_ = Status::invalid;
};

/// One value of a document; cheap to copy, valid while the document lives.
class ListDocument::Value {
public:
    bool isNull() const noexcept { return type() == Type::NULL_VALUE; }
    bool isObject() const noexcept { return type() == Type::OBJECT; }
    bool isArray() const noexcept { return type() == Type::ARRAY; }
    bool isString() const noexcept { return type() == Type::STRING; }
    /// The value of an integer written without fraction or exponent that fits 64 signed bits.
    std::optional<std::int64_t> integer() const noexcept;
    /// The text of a string; empty for any other value.
    std::string_view string() const noexcept {
        return isString() ? element_.get_string().value_unsafe() : std::string_view();
    }

    /// The last member called `name` of an object; none when there is none or this is no object.
    std::optional<Value> member(std::string_view name) const;
    /// Calls `visit(name, value)` for each member of an object, in the order of the text.
    template <class Visit>
    void forEachMember(Visit&& visit) const;
    /// Calls `visit(value)` for each element of an array.
    template <class Visit>
    void forEachElement(Visit&& visit) const;

    /// The value as a nlohmann-json value.
    nlohmann::json toNlohmann() const;

private:
    using Type = simdjson::dom::element_type;
    friend class ListDocument;
    explicit Value(simdjson::dom::element element) : element_(element) {}
    Type type() const noexcept { return element_.type(); }

    simdjson::dom::element element_;
};

template <class Visit>
void ListDocument::Value::forEachMember(Visit&& visit) const {
    if (!isObject()) {
        return;
    }
    const simdjson::dom::object object = element_.get_object().value_unsafe();
    for (const simdjson::dom::key_value_pair field : object) {
        visit(field.key, Value(field.value));
    }
}

template <class Visit>
void ListDocument::Value::forEachElement(Visit&& visit) const {
    if (!isArray()) {
        return;
    }
    const simdjson::dom::array array = element_.get_array().value_unsafe();
    for (const simdjson::dom::element element : array) {
        visit(Value(element));
    }
}

} // namespace td
