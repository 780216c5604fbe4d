/*
 * Words a move failure: its kind selects the text's key, and its detail, when there is one, fills
 * the text's argument.
 */
#include "Tandrel/Texts/ReasonText.hpp"

#include "TDCore/Moving/MoveFailureText.hpp"
#include "Tandrel/Texts/Texts.hpp"

namespace td::texts {

std::string reasonText(const MoveFailure& failure) {
    const char* const key = reasonKey(failure.kind());
    if (const auto detail = failure.detail()) {
        return text(key, {*detail});
    }
    return text(key);
}

} // namespace td::texts
