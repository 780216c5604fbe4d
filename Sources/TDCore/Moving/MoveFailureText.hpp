#pragma once
// The one place where a failed move becomes a sentence for the user.

#include "TDCore/Moving/MoveFailure.hpp"

#include <string>

namespace td {

/// The English sentence of a failure's case, which is also the key of its translation: %@ marks
/// where the text of `other` goes. `notPermitted` and `needsHelper` read alike: either way the
/// folder needs a permission the application lacks.
const char* reasonKey(MoveFailure::Case kind) noexcept;

/// The reason shown beside a file whose move failed, in English: `reasonKey` with the text of
/// `other` in its place.
std::string reasonText(const MoveFailure& failure);

} // namespace td
