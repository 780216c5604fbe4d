// td: the read-only inventory tool. Scans the current user's plug-in folders (or those of the
// sandbox folder named by TD_SANDBOX, which holds "home" and "system") and prints a report.

#include "TDCore/Catalog/Inventory.hpp"
#include "TDCore/Reports/CommandLineTool.hpp"
#include "TDCore/Scanning/PluginRoot.hpp"
#include "TDCore/Scanning/PluginScanner.hpp"
#include "TDPlatform/UserAccount.hpp"

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::vector<td::PluginRoot> roots() {
    if (const auto sandbox = td::userAccount::environment("TD_SANDBOX"); sandbox && !sandbox->empty()) {
        const td::FileURL base(*sandbox);
        return td::PluginRoot::standard(base.appending("home"), base.appending("system"));
    }
    return td::PluginRoot::standard(td::userAccount::homeFolder(), td::FileURL("/"));
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const auto result = td::CommandLineTool::run(arguments, [] {
        auto scanned = roots();
        auto scan = td::PluginScanner(scanned).scan();
        return td::Inventory::build(std::move(scanned), std::move(scan));
    });
    std::fwrite(result.output.data(), 1, result.output.size(), stdout);
    if (!result.output.empty() && result.output.back() != '\n') {
        std::fputc('\n', stdout);
    }
    return result.exitCode;
}
