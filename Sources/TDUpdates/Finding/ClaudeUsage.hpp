#pragma once
// What the AI web search consumed: input and output tokens and web searches, added up field by
// field over responses.

#include <cstdint>

namespace td {

struct ClaudeUsage {
    std::int64_t inputTokens = 0;
    std::int64_t outputTokens = 0;
    std::int64_t webSearches = 0;

    ClaudeUsage& operator+=(const ClaudeUsage& other) {
        inputTokens += other.inputTokens;
        outputTokens += other.outputTokens;
        webSearches += other.webSearches;
        return *this;
    }
    friend ClaudeUsage operator+(ClaudeUsage a, const ClaudeUsage& b) { return a += b; }
    friend bool operator==(const ClaudeUsage&, const ClaudeUsage&) = default;
};

} // namespace td
