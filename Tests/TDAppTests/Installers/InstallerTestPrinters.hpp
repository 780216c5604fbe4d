/*
 * Prints a verification failure as its kind, with any text in brackets, and an empty result as
 * "passed", so that a failed expectation shows readable values.
 */
#pragma once
// Readable test output for the values of the installer downloads.

#include "TDApp/Installers/VerificationFailure.hpp"

#include <array>
#include <optional>
#include <ostream>

namespace td {

inline void PrintTo(const VerificationFailure& failure, std::ostream* out) {
    // Indexed by the numeric value of the kind, so the order must match that enumeration.
    static constexpr std::array names{
        "wrongTeam", "rejectedByGatekeeper", "toolFailed",     "unsupportedType",
        "notSigned", "nothingToCheck",       "licenseRequired"};
    *out << names[static_cast<std::size_t>(failure.kind())];
    if (!failure.text().empty()) {
        *out << "(" << failure.text() << ")";
    }
}

inline void PrintTo(const VerificationResult& result, std::ostream* out) {
    if (result) {
        PrintTo(*result, out);
    } else {
        *out << "passed";
    }
}

} // namespace td
