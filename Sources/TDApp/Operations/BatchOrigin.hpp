#pragma once
// What the user chose that started a batch: files picked one by one, a brand, a group of brands,
// one format of a brand, an issue or a kind of issue, a format or the Unused folders of the
// storage page, or the undo of an earlier batch. The journal stores it as JSON text.

#include "TDApp/Operations/OperationKind.hpp"
#include "TDCore/Issues/IssueKind.hpp"
#include "TDCore/Records/PluginFormat.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace td {

namespace origin {

struct Selection {
    friend bool operator==(const Selection&, const Selection&) = default;
};
struct Brand {
    std::string name;
    friend bool operator==(const Brand&, const Brand&) = default;
};
struct Brands {
    std::int64_t count = 0;
    friend bool operator==(const Brands&, const Brands&) = default;
};
struct BrandFormat {
    std::string name;
    PluginFormat format = PluginFormat::au;
    friend bool operator==(const BrandFormat&, const BrandFormat&) = default;
};
struct Issue {
    IssueKind kind = IssueKind::installedTwice;
    friend bool operator==(const Issue&, const Issue&) = default;
};
struct IssueGroup {
    IssueKind kind = IssueKind::installedTwice;
    friend bool operator==(const IssueGroup&, const IssueGroup&) = default;
};
struct StorageFormat {
    PluginFormat format = PluginFormat::au;
    friend bool operator==(const StorageFormat&, const StorageFormat&) = default;
};
struct StorageUnused {
    friend bool operator==(const StorageUnused&, const StorageUnused&) = default;
};
struct Undo {
    std::string batchID;
    OperationKind kind = OperationKind::moveToUnused;
    friend bool operator==(const Undo&, const Undo&) = default;
};

} // namespace origin

class BatchOrigin {
public:
    /// The cases in their declared order.
    using Value =
        std::variant<origin::Selection, origin::Brand, origin::Brands, origin::BrandFormat, origin::Issue,
                     origin::IssueGroup, origin::StorageFormat, origin::StorageUnused, origin::Undo>;

    BatchOrigin() = default;
    /// An origin of one case (or of a `Value`).
    template <class Case>
    requires std::is_constructible_v<Value, Case> BatchOrigin(Case value) : value_(std::move(value)) {}

    static BatchOrigin selection() { return origin::Selection{}; }
    static BatchOrigin brand(std::string name) { return origin::Brand{std::move(name)}; }
    static BatchOrigin brands(std::int64_t count) { return origin::Brands{count}; }
    static BatchOrigin brandFormat(std::string name, PluginFormat format) {
        return origin::BrandFormat{std::move(name), format};
    }
    static BatchOrigin issue(IssueKind kind) { return origin::Issue{kind}; }
    static BatchOrigin issueGroup(IssueKind kind) { return origin::IssueGroup{kind}; }
    static BatchOrigin storageFormat(PluginFormat format) { return origin::StorageFormat{format}; }
    static BatchOrigin storageUnused() { return origin::StorageUnused{}; }
    static BatchOrigin undo(std::string batchID, OperationKind kind) {
        return origin::Undo{std::move(batchID), kind};
    }

    const Value& value() const noexcept { return value_; }
    template <class Case>
    const Case* as() const noexcept {
        return std::get_if<Case>(&value_);
    }
    /// The case name: "selection", "brand", ..., "undo".
    std::string_view caseName() const noexcept;

    /// The stored form: one JSON object whose one member is named after the case and holds the
    /// payload ("_0", "_1", or "batchID" and "kind"). Never fails.
    std::string json() const;
    /// Reads the stored form back; throws `DecodingError` when the text is not one. Members that
    /// name no case, and unknown members of a payload, are ignored.
    static BatchOrigin fromJSON(std::string_view text);

    friend bool operator==(const BatchOrigin&, const BatchOrigin&) = default;

private:
    Value value_;
};

} // namespace td

template <>
struct std::hash<td::BatchOrigin> {
    std::size_t operator()(const td::BatchOrigin& origin) const noexcept;
};
