#pragma once
// What a version-finding source answers: releases by product ID, possibly one release standing for
// all of the vendor's products, successions between products (left empty by every source here),
// the AI usage and the number of product batches the AI web search failed to answer.

#include "TDUpdates/Finding/ClaudeUsage.hpp"
#include "TDUpdates/VersionList/FoundRelease.hpp"

#include <map>
#include <optional>
#include <string>

namespace td {

struct SourceAnswer {
    std::map<std::string, FoundRelease> releases;
    std::optional<FoundRelease> vendorWide;
    std::map<std::string, std::string> successors;
    std::optional<ClaudeUsage> usage;
    int failedChunks = 0;

    friend bool operator==(const SourceAnswer&, const SourceAnswer&) = default;
};

} // namespace td
