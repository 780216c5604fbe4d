#pragma once
// One move of a plan: from where to where, how it counts, whether a taken name may be numbered
// at run time, the journal operation it undoes, its size, and the plug-in moves it waits for.

#include "TDApp/Operations/HashMix.hpp"
#include "TDCore/Records/PluginFormat.hpp"
#include "TDPlatform/FileURL.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace td {

struct PlannedMove {
    PlannedMove(FileURL from, FileURL to, PluginFormat countedFormat, bool data, bool mayNumber,
                std::optional<std::int64_t> revertedOperation, std::optional<std::int64_t> size)
        : source(std::move(from)), destination(std::move(to)), format(countedFormat), isData(data),
          numbersOnConflict(mayNumber), reverts(revertedOperation), bytes(size) {}

    /// The file or folder to move.
    FileURL source;
    /// Its full path after the move.
    FileURL destination;
    /// The plug-in format the move counts under.
    PluginFormat format;
    /// A data item rather than a plug-in bundle.
    bool isData;
    /// Whether the runner may pick a numbered free name when the destination is taken.
    bool numbersOnConflict;
    /// The journal operation this move undoes (undo plans only).
    std::optional<std::int64_t> reverts;
    /// The size in bytes, when known.
    std::optional<std::int64_t> bytes;
    /// Plug-in bundles that must have moved earlier in the same run before this move may run.
    std::vector<FileURL> requiredOwners;
    /// True: every required owner must have moved; false: one is enough.
    bool requiresAll = true;

    friend bool operator==(const PlannedMove&, const PlannedMove&) = default;
};

} // namespace td

template <>
struct std::hash<td::PlannedMove> {
    std::size_t operator()(const td::PlannedMove& move) const noexcept {
        td::HashMix mix;
        mix.add(move.source).add(move.destination).add(move.format).add(move.isData);
        mix.add(move.numbersOnConflict).add(move.reverts).add(move.bytes).add(move.requiredOwners.size());
        for (const auto& owner : move.requiredOwners) {
            mix.add(owner);
        }
        return mix.add(move.requiresAll).value();
    }
};
