#include "TDApp/Installers/ProcessRunner.hpp"

#include "TDPlatform/ErrorText.hpp"
#include "TDPlatform/Process.hpp"
#include "TDPlatform/UnicodeText.hpp"

#include <cmath>
#include <system_error>

namespace td {
namespace {

std::chrono::milliseconds milliseconds(double seconds) {
    // Negated so that NaN gives 0 as well: casting NaN to an integer would be undefined. Rounding
    // up keeps a tiny time-out from becoming 0, as 0.0004 s gives 1 ms.
    if (!(seconds > 0)) {
        return std::chrono::milliseconds(0);
    }
    constexpr double longest = 365.0 * 24 * 3600 * 1000; // a year: "never" for any tool
    return std::chrono::milliseconds(static_cast<long long>(std::ceil(std::min(seconds * 1000, longest))));
}

} // namespace

CommandResult ProcessRunner::run(const std::string& tool, const std::vector<std::string>& arguments) const {
    try {
        const auto result = process::runCombined(tool, arguments, milliseconds(timeout_), grace_);
        // A tool stopped at the deadline gave no verdict, whatever it exited with once stopped.
        const int status = result.stoppedAtDeadline ? -1 : result.exitStatus.value_or(-1);
        return CommandResult{status, text::repairedUTF8(result.output)};
    } catch (const std::system_error& error) {
        return CommandResult{-1, tool + ": " + errorText(error.code().value())};
    }
}

} // namespace td
