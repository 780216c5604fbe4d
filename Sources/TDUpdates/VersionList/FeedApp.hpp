#pragma once
// An outside music application in the version list's catalog of applications: its vendor, name,
// kind and the bundle identifiers its installed copies are looked up by.

#include "TDCore/Records/RawValue.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace td {

enum class AppKind { daw, manager, utility };

template <>
struct RawValues<AppKind> {
    static constexpr RawValueTable<AppKind, 3> cases{{
        {AppKind::daw, "daw"},
        {AppKind::manager, "manager"},
        {AppKind::utility, "utility"},
    }};
};

struct FeedApp {
    std::string vendorKey;
    std::string name;
    AppKind kind;
    std::vector<std::string> bundleIDs;
    /// When set, an installed copy counts only if the first component of its version equals it.
    std::optional<std::int64_t> major;

    friend bool operator==(const FeedApp&, const FeedApp&) = default;
};

} // namespace td
