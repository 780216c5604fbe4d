/*
 * Lower-cases the identifiers once, then keeps each entry of `known` whose prefix starts at least
 * one of them. Looping over the table on the outside gives its order and one name per entry,
 * however many identifiers match.
 */
#include "TDApp/Operations/RunningDAWs.hpp"

#include "TDPlatform/UnicodeText.hpp"

#include <algorithm>

namespace td::RunningDAWs {

std::vector<std::string> names(const std::vector<std::string>& runningBundleIDs) {
    std::vector<std::string> lowered;
    lowered.reserve(runningBundleIDs.size());
    for (const auto& id : runningBundleIDs) {
        lowered.push_back(text::lowercased(id));
    }
    std::vector<std::string> out;
    for (const auto& daw : known) {
        const bool running = std::any_of(lowered.begin(), lowered.end(),
                                         [&](const std::string& id) { return id.starts_with(daw.prefix); });
        if (running) {
            out.emplace_back(daw.name);
        }
    }
    return out;
}

} // namespace td::RunningDAWs
