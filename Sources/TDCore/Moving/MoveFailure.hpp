#pragma once
// Why a move of a file failed. The case name is a stable code that the journal stores and the
// helper's reply carries, with a detail text that only the catch-all case has.

#include "TDCore/Records/DecodingError.hpp"
#include "TDCore/Records/RawValue.hpp"

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace td {

class MoveFailure {
public:
    enum class Case {
        sourceMissing,
        destinationExists,
        notPermitted,
        needsHelper,
        needsFullDiskAccess,
        differentVolume,
        outsideAllowedFolders,
        interrupted,
        pluginNotMoved,
        other,
    };

    static MoveFailure sourceMissing() { return MoveFailure(Case::sourceMissing); }
    static MoveFailure destinationExists() { return MoveFailure(Case::destinationExists); }
    static MoveFailure notPermitted() { return MoveFailure(Case::notPermitted); }
    static MoveFailure needsHelper() { return MoveFailure(Case::needsHelper); }
    static MoveFailure needsFullDiskAccess() { return MoveFailure(Case::needsFullDiskAccess); }
    static MoveFailure differentVolume() { return MoveFailure(Case::differentVolume); }
    static MoveFailure outsideAllowedFolders() { return MoveFailure(Case::outsideAllowedFolders); }
    static MoveFailure interrupted() { return MoveFailure(Case::interrupted); }
    static MoveFailure pluginNotMoved() { return MoveFailure(Case::pluginNotMoved); }
    static MoveFailure other(std::string text) { return MoveFailure(Case::other, std::move(text)); }

    /// The failure for a system error number; numbers without a case of their own give `other`
    /// with the system's message text.
    static MoveFailure fromErrorNumber(int errorNumber);
    /// Rebuilds a failure from its code and detail: a code without a case of its own (and "other")
    /// gives `other` with the detail, or with the code itself when there is no detail.
    static MoveFailure fromCode(std::string_view code, const std::optional<std::string>& detail);

    Case kind() const noexcept { return case_; }
    /// The case name; "other" for `other`.
    std::string_view code() const noexcept;
    /// The text of `other`; none for every other case.
    std::optional<std::string> detail() const;

    friend bool operator==(const MoveFailure&, const MoveFailure&) = default;

private:
    explicit MoveFailure(Case kind, std::string text = {}) : case_(kind), text_(std::move(text)) {}

    Case case_;
    std::string text_;
};

template <>
struct RawValues<MoveFailure::Case> {
    static constexpr RawValueTable<MoveFailure::Case, 10> cases{{
        {MoveFailure::Case::sourceMissing, "sourceMissing"},
        {MoveFailure::Case::destinationExists, "destinationExists"},
        {MoveFailure::Case::notPermitted, "notPermitted"},
        {MoveFailure::Case::needsHelper, "needsHelper"},
        {MoveFailure::Case::needsFullDiskAccess, "needsFullDiskAccess"},
        {MoveFailure::Case::differentVolume, "differentVolume"},
        {MoveFailure::Case::outsideAllowedFolders, "outsideAllowedFolders"},
        {MoveFailure::Case::interrupted, "interrupted"},
        {MoveFailure::Case::pluginNotMoved, "pluginNotMoved"},
        {MoveFailure::Case::other, "other"},
    }};
};

} // namespace td

/// The keyed JSON form: {"sourceMissing": {}}, ..., {"other": {"_0": text}}. Reading anything but
/// one key naming a case fails with `DecodingError` ("Invalid number of keys found,
/// expected one." when there is not exactly one key).
template <>
struct nlohmann::adl_serializer<td::MoveFailure> {
    static void to_json(nlohmann::json& json, const td::MoveFailure& failure);
    static td::MoveFailure from_json(const nlohmann::json& json);
};
