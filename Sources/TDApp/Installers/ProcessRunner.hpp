#pragma once
// The real command runner: each tool a child process in its own process group, standard input
// from /dev/null, both outputs through one pipe, and a time-out after which the group is stopped.

#include "TDApp/Installers/CommandRunning.hpp"

#include <chrono>

namespace td {

class ProcessRunner final : public CommandRunning {
public:
    /// How long a stopped tool may take to exit after SIGTERM before SIGKILL ends it.
    static constexpr std::chrono::milliseconds defaultGrace{2000};

    /// `timeout` in seconds from the launch; `grace` after it, the group is killed.
    explicit ProcessRunner(double timeout, std::chrono::milliseconds grace = defaultGrace)
        : timeout_(timeout), grace_(grace) {}

    double timeout() const noexcept { return timeout_; }

    /// The exit status and the output decoded as UTF-8 (invalid sequences replaced). A tool that
    /// cannot be launched gives -1 and "<tool>: <reason>"; one still running at the time-out is
    /// stopped and gives -1, whatever it exits with then, and what it wrote until then.
    CommandResult run(const std::string& tool, const std::vector<std::string>& arguments) const override;

private:
    double timeout_;
    std::chrono::milliseconds grace_;
};

} // namespace td
