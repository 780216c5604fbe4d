#pragma once
// What the daemon is started with. The service manager starts it without arguments, so the
// defaults are the installed machine's; tests point it at a temporary system tree, socket and
// client executable.

#include "TDPlatform/FileURL.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace td {

struct HelperDaemonOptions {
    /// The root of the system tree: plug-in folders and callers' home folders are taken below it.
    FileURL system;
    /// Where the daemon binds its socket when the service manager passed none.
    std::string socketPath;
    /// The only executable whose processes the daemon serves.
    std::string clientExecutable;

    static constexpr std::string_view usage =
        "usage: TDHelper [--system <folder>] [--socket <path>] [--client <executable>]\n";

    HelperDaemonOptions();

    /// The options of the arguments after the program name; none for an unknown option, a
    /// missing value or a path that is not absolute.
    static std::optional<HelperDaemonOptions> parse(const std::vector<std::string>& arguments);
};

} // namespace td
