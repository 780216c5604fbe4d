#pragma once
// The texts of the inventory tool: key=value totals, the brand list and the issues with examples.
// None of them ends with a line feed.

#include "TDCore/Catalog/Catalog.hpp"
#include "TDCore/Issues/PluginIssue.hpp"
#include "TDCore/Scanning/ScanResult.hpp"

#include <cstddef>
#include <string>
#include <vector>

namespace td::Report {

std::string summary(const ScanResult& scan, const Catalog& catalog, const std::vector<PluginIssue>& issues);
std::string brands(const Catalog& catalog);
std::string issues(const std::vector<PluginIssue>& issues, std::size_t examples);

} // namespace td::Report
