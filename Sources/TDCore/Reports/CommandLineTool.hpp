#pragma once
// The entry point of the read-only `td` inventory tool: dispatches the command words to the
// reports and exports and gives the text to print with the exit code.

#include "TDCore/Catalog/Inventory.hpp"
#include "TDPlatform/FileURL.hpp"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace td::CommandLineTool {

extern const std::string_view usage;

struct Output {
    std::string output;
    int exitCode = 0;
};

/// What the commands read of the machine besides the inventory: the clock, the locale and the
/// sizes of files. Tests set fixed values.
struct Context {
    std::function<std::chrono::system_clock::time_point()> now = [] {
        return std::chrono::system_clock::now();
    };
    std::string locale;   // empty: the current locale
    std::string timeZone; // empty: the current time zone
    std::function<std::int64_t(const FileURL&)> allocatedSize;
};

/// Runs the command given by `arguments` (the words after the tool's name). `inventory` is
/// called at most once, and only by the commands that need it.
Output run(const std::vector<std::string>& arguments, const std::function<Inventory()>& inventory,
           const Context& context = {});

} // namespace td::CommandLineTool
