#pragma once
// A file that a plan leaves alone, and why.

#include "TDApp/Operations/HashMix.hpp"
#include "TDCore/Records/RawValue.hpp"
#include "TDPlatform/FileURL.hpp"

#include <cstddef>
#include <functional>

namespace td {

enum class SkipReason {
    /// A move to Unused of a file that already lies in an Unused folder.
    alreadyInUnused,
    /// Turning on a file that is already on.
    alreadyOn,
    /// No item of the inventory, in no plug-in folder, or no destination could be formed.
    notInPluginFolder,
};

template <>
struct RawValues<SkipReason> {
    static constexpr RawValueTable<SkipReason, 3> cases{
        {{SkipReason::alreadyInUnused, "alreadyInUnused"},
         {SkipReason::alreadyOn, "alreadyOn"},
         {SkipReason::notInPluginFolder, "notInPluginFolder"}}};
};

struct SkippedFile {
    /// The file as the caller named it.
    FileURL url;
    SkipReason reason = SkipReason::notInPluginFolder;

    friend bool operator==(const SkippedFile&, const SkippedFile&) = default;
};

} // namespace td

template <>
struct std::hash<td::SkippedFile> {
    std::size_t operator()(const td::SkippedFile& file) const noexcept {
        return td::HashMix().add(file.url).add(file.reason).value();
    }
};
