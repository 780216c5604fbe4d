#pragma once
// The one place where a failed move becomes a sentence for the user.

#include "TDCore/Moving/MoveFailure.hpp"

#include <string>

namespace td {

/// The reason shown beside a file whose move failed. `notPermitted` is what the helper answers a
/// caller who does not administer the machine (the application's own refusals go on to the
/// helper), so it says that an administrator is needed; `needsHelper` asks for the helper.
std::string reasonText(const MoveFailure& failure);

} // namespace td
