/*
 * Prints file-operation values in GoogleTest failure messages. Argument-dependent lookup finds
 * these overloads, so they stay in the namespace of the types. A batch hands each failed move to
 * its own overload, which uses those for the URL and the failure.
 */
#pragma once
// Readable test output for the values of file operations.

#include "TDApp/Operations/BatchResult.hpp"
#include "TDCore/Moving/MoveFailure.hpp"
#include "TDPlatform/FileURL.hpp"

#include <ostream>

namespace td {

inline void PrintTo(const FileURL& url, std::ostream* out) {
    *out << url.path();
}

inline void PrintTo(const MoveFailure& failure, std::ostream* out) {
    *out << failure.code();
    // Without a detail only the code is printed, with no empty brackets.
    if (const auto detail = failure.detail()) {
        *out << "(" << *detail << ")";
    }
}

inline void PrintTo(const FailedMove& move, std::ostream* out) {
    PrintTo(move.source, out);
    *out << ": ";
    PrintTo(move.failure, out);
}

inline void PrintTo(const BatchResult& result, std::ostream* out) {
    *out << "{" << result.batchID << ", done " << result.doneCount << ", failed [";
    for (const auto& failed : result.failed) {
        PrintTo(failed, out);
        *out << "; ";
    }
    *out << "]}";
}

} // namespace td
