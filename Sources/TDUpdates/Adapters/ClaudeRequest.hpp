#pragma once
// The parts of one Messages API exchange of the AI web-search source: the instruction text, the
// prompt, the request body and the reading of an answer's usage.

#include "TDUpdates/Finding/ClaudeUsage.hpp"
#include "TDUpdates/Finding/ProductQuery.hpp"

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace td::ClaudeRequest {

/// The system instruction, exactly as sent.
extern const std::string_view systemText;

/// "Vendor: …", the domains in brackets, and one line per product with its formats.
std::string prompt(std::string_view vendorName, const std::vector<std::string>& domains,
                   const std::vector<ProductQuery>& products);

/// The request body as JSON text, every object's members sorted by key. `extraMessages` follow the
/// user prompt. Bytes of the names that are not UTF-8 are sent as U+FFFD.
std::string body(const std::string& model, std::string_view vendorName,
                 const std::vector<std::string>& domains, const std::vector<ProductQuery>& products,
                 const nlohmann::json& extraMessages);

/// The counts of an answer's "usage" member; anything missing or not an integer counts 0.
ClaudeUsage usage(const nlohmann::json& answer);

} // namespace td::ClaudeRequest
