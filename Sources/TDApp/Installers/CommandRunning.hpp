#pragma once
// Runs a system tool and hands back its status with everything it wrote to standard output and
// standard error together.

#include <cstdint>
#include <string>
#include <vector>

namespace td {

struct CommandResult {
    /// The exit status; -1 when the tool could not be launched or a signal ended it.
    std::int32_t status = -1;
    /// Standard output and standard error as one text, in the order they were written.
    std::string output;

    friend bool operator==(const CommandResult&, const CommandResult&) = default;
};

class CommandRunning {
public:
    virtual ~CommandRunning() = default;

    /// Runs the tool at the absolute path `tool` with `arguments` (no shell) and waits for it.
    /// Never throws.
    virtual CommandResult run(const std::string& tool, const std::vector<std::string>& arguments) const = 0;

protected:
    CommandRunning() = default;
    CommandRunning(const CommandRunning&) = default;
    CommandRunning& operator=(const CommandRunning&) = default;
};

} // namespace td
