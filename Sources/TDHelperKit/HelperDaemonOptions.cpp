/*
 * Arguments are read in pairs, a name and then its absolute path, over defaults that the
 * constructor fills in; the first bad pair rejects the whole list.
 */
#include "TDHelperKit/HelperDaemonOptions.hpp"

#include "TDHelperKit/HelperInstallation.hpp"

namespace td {

HelperDaemonOptions::HelperDaemonOptions()
    : system("/"), socketPath(HelperInstallation::socketPath),
      clientExecutable(HelperInstallation::applicationExecutable) {}

std::optional<HelperDaemonOptions> HelperDaemonOptions::parse(const std::vector<std::string>& arguments) {
    HelperDaemonOptions options;
    for (std::size_t i = 0; i < arguments.size(); i += 2) {
        // An odd count leaves a name without its value: with three arguments, `i` reaches 2 and
        // index 3 does not exist.
        if (i + 1 >= arguments.size()) {
            return std::nullopt;
        }
        const std::string& name = arguments[i];
        const std::string& value = arguments[i + 1];
        if (value.empty() || value.front() != '/') {
            return std::nullopt;
        }
        if (name == "--system") {
            options.system = FileURL(value).standardized();
        } else if (name == "--socket") {
            options.socketPath = value;
        } else if (name == "--client") {
            options.clientExecutable = value;
        } else {
            return std::nullopt;
        }
    }
    return options;
}

} // namespace td
