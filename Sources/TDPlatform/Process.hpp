#pragma once
// Runs a program as a child process: an argument vector (never a shell), a deadline after which
// the child is killed, and its standard output and error captured.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace td {

struct ProcessResult {
    /// The exit status; 128 plus the signal number when a signal ended the child.
    int status = -1;
    /// The deadline passed and the child was killed.
    bool timedOut = false;
    std::string output;
    std::string errorOutput;
};

namespace process {

/// Runs `executable` (an absolute path) with `arguments` (without the program name) and waits
/// at most `timeout`. Throws `std::system_error` when the child cannot be started.
ProcessResult run(const std::string& executable, const std::vector<std::string>& arguments,
                  std::chrono::milliseconds timeout);

/// The running program's own executable file, links resolved; none when it cannot be told.
std::optional<std::string> currentExecutable();

} // namespace process
} // namespace td
