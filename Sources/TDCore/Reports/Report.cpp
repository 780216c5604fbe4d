/*
 * Renders a scan, its catalog and its issues as line-based text, each function gathering lines and
 * joining them at the end. The totals and the issue list both walk `issueKindsFromScan()`, so an
 * issue of a kind outside that list shows up in neither.
 */
#include "TDCore/Reports/Report.hpp"

#include <algorithm>
#include <fmt/format.h>

namespace td::Report {

// The lines follow the fixed lists of formats and kinds, not the data, so a format without files
// still prints 0. "files.total" covers `scan.plugins` alone; unused files have their own line.
std::string summary(const ScanResult& scan, const Catalog& catalog, const std::vector<PluginIssue>& issues) {
    std::vector<std::string> lines{fmt::format("files.total={}", scan.plugins.size())};
    for (const PluginFormat format : allCases<PluginFormat>()) {
        const auto count =
            std::count_if(scan.plugins.begin(), scan.plugins.end(),
                          [format](const BundleRecord& record) { return record.format == format; });
        lines.push_back(fmt::format("files.{}={}", rawValue(format), count));
    }
    lines.push_back(fmt::format("files.unused={}", scan.unused.size()));
    for (const IssueKind kind : issueKindsFromScan()) {
        const auto count = std::count_if(issues.begin(), issues.end(),
                                         [kind](const PluginIssue& issue) { return issue.kind == kind; });
        lines.push_back(fmt::format("issues.{}={}", rawValue(kind), count));
    }
    lines.push_back(fmt::format("brands.total={}", catalog.brands.size()));
    return fmt::format("{}", fmt::join(lines, "\n"));
}

// The columns are files, products, name and bracketed identifier, separated by tabs. An empty
// catalog gives an empty string.
std::string brands(const Catalog& catalog) {
    std::vector<std::string> lines;
    lines.reserve(catalog.brands.size());
    for (const auto& brand : catalog.brands) {
        lines.push_back(
            fmt::format("{}\t{}\t{}\t[{}]", brand.fileCount(), brand.products.size(), brand.name, brand.id));
    }
    return fmt::format("{}", fmt::join(lines, "\n"));
}

// `examples` is a limit for each kind, not for the whole text. With 5 issues of a kind and a limit
// of 2, the heading says 5, two indented lines follow and the last line counts the other 3; with a
// limit of 0 only the heading and that remainder appear.
std::string issues(const std::vector<PluginIssue>& issues, std::size_t examples) {
    std::vector<std::string> lines;
    for (const IssueKind kind : issueKindsFromScan()) {
        std::vector<const PluginIssue*> ofKind;
        for (const auto& issue : issues) {
            if (issue.kind == kind) {
                ofKind.push_back(&issue);
            }
        }
        lines.push_back(fmt::format("{}: {}", rawValue(kind), ofKind.size()));
        const std::size_t shown = std::min(examples, ofKind.size());
        for (std::size_t i = 0; i < shown; ++i) {
            std::vector<std::string_view> paths;
            for (const auto& file : ofKind[i]->files) {
                paths.push_back(file.path());
            }
            lines.push_back(fmt::format("  {}", fmt::join(paths, "  \u21C4  ")));
        }
        if (ofKind.size() > shown) {
            lines.push_back(fmt::format("  \u2026 \u0435\u0449\u0451 {}", ofKind.size() - shown));
        }
    }
    return fmt::format("{}", fmt::join(lines, "\n"));
}

} // namespace td::Report
