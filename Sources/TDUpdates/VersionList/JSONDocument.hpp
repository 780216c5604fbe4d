#pragma once
// A JSON text (RFC 8259, strictly: UTF-8, no comments, one value) parsed into one flat array of
// nodes, for reading large texts such as the version list quickly. Strings without escapes stay
// views into the text, which must outlive the document. It reads exactly the texts that
// nlohmann-json reads, with the same values: a leading byte-order mark is skipped, a repeated
// member name is read as its last occurrence, a NUL byte after the value ends the text, and
// integers are told from other numbers the same way. Nesting deeper than `maximumDepth` is reported as such,
// so that the caller can hand the text to nlohmann-json instead.

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace td {

class JSONDocument {
public:
    enum class Status { parsed, invalid, tooDeep };
    static constexpr int maximumDepth = 512;

    class Value;

    static JSONDocument parse(std::string_view text);

    Status status() const noexcept { return status_; }
    /// The document's value; only when `status()` is `parsed`.
    Value root() const;

private:
    enum class Kind : std::uint8_t { null, boolean, integer, number, string, array, object };
    struct Node {
        Kind kind = Kind::null;
        bool truth = false;
        /// One past the last node of this value.
        std::uint32_t end = 0;
        std::int64_t integer = 0;
        std::string_view text;
    };
    class Parser;

    Status status_ = Status::invalid;
    std::vector<Node> nodes_;
    /// The decoded strings that had escapes, one after the other in a buffer of the text's size,
    /// which views into them share (so a document is moved, never copied).
    std::unique_ptr<char[]> decoded_;
    std::size_t decodedSize_ = 0;
};

/// One value of a document; cheap to copy, valid while the document lives.
class JSONDocument::Value {
public:
    bool isNull() const noexcept { return node().kind == Kind::null; }
    bool isObject() const noexcept { return node().kind == Kind::object; }
    bool isArray() const noexcept { return node().kind == Kind::array; }
    bool isString() const noexcept { return node().kind == Kind::string; }
    /// The value of an integer written without fraction or exponent that fits 64 signed bits.
    std::optional<std::int64_t> integer() const noexcept;
    /// The text of a string; empty for any other value.
    std::string_view string() const noexcept { return isString() ? node().text : std::string_view(); }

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
    friend class JSONDocument;
    Value(const JSONDocument* document, std::uint32_t index) : document_(document), index_(index) {}
    const Node& node() const noexcept { return document_->nodes_[index_]; }

    const JSONDocument* document_;
    std::uint32_t index_;
};

template <class Visit>
void JSONDocument::Value::forEachMember(Visit&& visit) const {
    if (!isObject()) {
        return;
    }
    for (std::uint32_t key = index_ + 1; key < node().end;) {
        const Value value(document_, key + 1);
        visit(document_->nodes_[key].text, value);
        key = value.node().end;
    }
}

template <class Visit>
void JSONDocument::Value::forEachElement(Visit&& visit) const {
    if (!isArray()) {
        return;
    }
    for (std::uint32_t element = index_ + 1; element < node().end;) {
        const Value value(document_, element);
        visit(value);
        element = value.node().end;
    }
}

} // namespace td
