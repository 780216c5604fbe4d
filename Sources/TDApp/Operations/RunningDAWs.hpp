#pragma once
// The music applications (DAWs) that should be quit before plug-in files move, told by the
// bundle identifiers of the running applications.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace td::RunningDAWs {

struct KnownDAW {
    /// A bundle-identifier prefix, lower case.
    std::string_view prefix;
    std::string_view name;
};

inline constexpr std::array<KnownDAW, 7> known{{
    {"com.cockos.reaper", "REAPER"},
    {"com.avid.protools", "Pro Tools"},
    {"com.apple.logic10", "Logic Pro"},
    {"com.ableton.live", "Ableton Live"},
    {"com.steinberg.cubase", "Cubase"},
    {"com.presonus.studioone", "Studio One"},
    {"com.bitwig.bitwigstudio", "Bitwig Studio"},
}};

/// The names of the known DAWs of which an application runs, each once, in the table's order.
/// Identifiers compare without regard to case.
std::vector<std::string> names(const std::vector<std::string>& runningBundleIDs);

} // namespace td::RunningDAWs
