#pragma once
// Runs a program as a child process: an argument vector (never a shell), a deadline after which
// the child is killed, and its standard output and error captured (apart or through one pipe).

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

/// The outcome of a run whose standard output and error went into one pipe.
struct CombinedProcessResult {
    /// The exit status; none when a signal ended the child.
    std::optional<int> exitStatus;
    /// The deadline passed before the child exited and closed its output.
    bool timedOut = false;
    /// The child itself was still running when the deadline passed and was told to stop; its exit
    /// status, if any, is then its answer to being stopped.
    bool stoppedAtDeadline = false;
    /// Both outputs as they arrived, up to the moment reading stopped.
    std::string output;
};

namespace process {

/// Runs `executable` (an absolute path) with `arguments` (without the program name) and waits
/// at most `timeout`. Throws `std::system_error` when the child cannot be started.
ProcessResult run(const std::string& executable, const std::vector<std::string>& arguments,
                  std::chrono::milliseconds timeout);

/// Runs `executable` (an absolute path) with `arguments` in a process group of its own, standard
/// input from /dev/null and standard output and error into one pipe, read until it closes and the
/// child has exited. When `timeout` passes first, the whole group gets SIGTERM, then SIGKILL once
/// `grace` has passed too, and reading stops there, so a descendant that keeps the pipe open
/// cannot hold the caller. Throws `std::system_error` when the child cannot be started.
CombinedProcessResult runCombined(const std::string& executable, const std::vector<std::string>& arguments,
                                  std::chrono::milliseconds timeout, std::chrono::milliseconds grace);

/// The running program's own executable file, links resolved; none when it cannot be told.
std::optional<std::string> currentExecutable();

} // namespace process
} // namespace td
