#pragma once
// Whether a product or an application should be updated, as the update report decides it.

#include "TDCore/Records/RawValue.hpp"

namespace td {

enum class UpdateState {
    /// The latest release is newer than the installed version and not the skipped one.
    updateAvailable,
    /// The latest release is not newer (or a newer major of the application is installed too).
    upToDate,
    /// The latest release is newer, and the user skipped that very version.
    skipped,
    /// No usable release is known.
    notFound,
    /// No usable release is known, and the version list does not cover the product at all.
    notInCatalog,
    /// The installed version cannot be read.
    noInstalledVersion,
};

template <>
struct RawValues<UpdateState> {
    static constexpr RawValueTable<UpdateState, 6> cases{{
        {UpdateState::updateAvailable, "updateAvailable"},
        {UpdateState::upToDate, "upToDate"},
        {UpdateState::skipped, "skipped"},
        {UpdateState::notFound, "notFound"},
        {UpdateState::notInCatalog, "notInCatalog"},
        {UpdateState::noInstalledVersion, "noInstalledVersion"},
    }};
};

} // namespace td
