/*
 * Starts children with posix_spawn, collects their output through pipes under a steady-clock
 * deadline, and reaps them. One path keeps the two outputs apart and kills just the child at the
 * deadline; the other merges them and signals a whole process group, first gently, then forcibly.
 * In both, the parent closes its write ends right after the spawn, since end of file arrives only
 * when no writer is left. The child is reaped last, which keeps its process id from being reused
 * while signals may still be sent to it.
 */
#include "TDPlatform/Process.hpp"

#include "TDPlatform/UniqueFd.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

extern char** environ;

namespace td::process {
namespace {

struct Pipe {
    UniqueFd read;
    UniqueFd write;
};

// Close-on-exec keeps both ends out of the child's program; the copies that the dup2 actions put
// on descriptors 1 and 2 do not carry the flag and stay open.
Pipe makePipe() {
    std::array<int, 2> fds{};
    if (::pipe2(fds.data(), O_CLOEXEC) != 0) {
        throw std::system_error(errno, std::generic_category(), "pipe");
    }
    return Pipe{UniqueFd(fds[0]), UniqueFd(fds[1])};
}

// Ties the init and destroy calls to a scope, so the actions are freed also when the spawn throws.
class SpawnActions {
public:
    SpawnActions() { ::posix_spawn_file_actions_init(&actions_); }
    ~SpawnActions() { ::posix_spawn_file_actions_destroy(&actions_); }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;
    posix_spawn_file_actions_t* get() { return &actions_; }

private:
    posix_spawn_file_actions_t actions_{};
};

// Spawn attributes for a child that leads a new process group, with no blocked signals and every
// signal at its default action, whatever the calling thread has set up.
class SpawnGroupAttributes {
public:
    // Group 0 means that the child's own process id becomes its group number, which is what lets
    // the group be signalled through that id. The flags at the end switch the three settings on;
    // without them the values stored before would be ignored.
    SpawnGroupAttributes() {
        ::posix_spawnattr_init(&attributes_);
        sigset_t signals;
        ::sigemptyset(&signals);
        ::posix_spawnattr_setsigmask(&attributes_, &signals);
        ::sigfillset(&signals);
        ::posix_spawnattr_setsigdefault(&attributes_, &signals);
        ::posix_spawnattr_setpgroup(&attributes_, 0);
        ::posix_spawnattr_setflags(
            &attributes_,
            static_cast<short>(POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF));
    }
    ~SpawnGroupAttributes() { ::posix_spawnattr_destroy(&attributes_); }
    SpawnGroupAttributes(const SpawnGroupAttributes&) = delete;
    SpawnGroupAttributes& operator=(const SpawnGroupAttributes&) = delete;
    const posix_spawnattr_t* get() const { return &attributes_; }

private:
    posix_spawnattr_t attributes_{};
};

pid_t spawn(const std::string& executable, const std::vector<std::string>& arguments,
            const posix_spawn_file_actions_t* actions, const posix_spawnattr_t* attributes) {
    std::vector<std::string> argumentTexts{executable};
    argumentTexts.insert(argumentTexts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The pointers refer into `argumentTexts`, which must not grow or change from here until the
    // spawn returns.
    for (auto& text : argumentTexts) {
        argv.push_back(text.data());
    }
    argv.push_back(nullptr);

    pid_t child = 0;
    // posix_spawn returns its error number rather than setting errno. The child gets the caller's
    // environment.
    const int error = ::posix_spawn(&child, executable.c_str(), actions, attributes, argv.data(), environ);
    if (error != 0) {
        throw std::system_error(error, std::generic_category(), executable);
    }
    return child;
}

int waitForChild(pid_t child) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            return -1;
        }
    }
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status);
    }
    // A child ended by SIGKILL (9) gives 137.
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

// Reads both pipes until they close or the deadline passes; true when it passed.
bool drain(int outputFd, int errorFd, std::string& output, std::string& errorOutput,
           std::chrono::steady_clock::time_point deadline) {
    std::array<pollfd, 2> fds{pollfd{outputFd, POLLIN, 0}, pollfd{errorFd, POLLIN, 0}};
    std::array<std::string*, 2> sinks{&output, &errorOutput};
    std::array<char, 4096> buffer{};
    while (fds[0].fd >= 0 || fds[1].fd >= 0) {
        // Rounding up keeps a remainder of 0.3 ms at 1 ms, so the wait does not end before the
        // deadline.
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return true;
        }
        // The cap makes the value fit poll's int; a longer wait simply takes several rounds.
        const int ready =
            ::poll(fds.data(), fds.size(), static_cast<int>(std::min<long long>(left.count(), 60'000)));
        if (ready < 0 && errno != EINTR) {
            return false;
        }
        for (std::size_t i = 0; i < fds.size(); ++i) {
            // Any event leads to a read, not just POLLIN: a hang-up without data must be read too,
            // so that the 0 it returns retires the descriptor.
            if (fds[i].fd < 0 || fds[i].revents == 0) {
                continue;
            }
            const auto got = ::read(fds[i].fd, buffer.data(), buffer.size());
            if (got > 0) {
                sinks[i]->append(buffer.data(), static_cast<std::size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                fds[i].fd = -1; // poll ignores negative descriptors
            }
        }
    }
    return false;
}

// Watches a child that leads its own process group: reads its one output pipe and notices its exit
// without reaping it, so the group's number stays reserved until the end.
class GroupWatch {
public:
    // The handle becomes readable when the child exits, so one poll can wait for output and exit
    // together. If it cannot be opened, `step` falls back to short waits.
    GroupWatch(pid_t child, UniqueFd output)
        : child_(child), output_(std::move(output)),
          exitHandle_(static_cast<int>(::syscall(SYS_pidfd_open, child, 0))) {}

    // Both conditions are needed: a descendant can hold the pipe after the child has exited, and a
    // child can close its output and run on.
    bool finished() const { return !output_.valid() && exited_; }
    bool exited() const { return exited_; }

    // Waits until output arrives, the pipe closes, the child exits or `until` passes.
    void step(std::chrono::steady_clock::time_point until, std::string& sink) {
        // An exited child's handle stays readable and would make each poll return at once, so it
        // is left out from then on.
        std::array<pollfd, 2> fds{pollfd{output_.get(), POLLIN, 0},
                                  pollfd{exited_ ? -1 : exitHandle_.get(), POLLIN, 0}};
        auto wait = std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (!exitHandle_.valid() && !exited_) {
            wait = std::min(wait, std::chrono::milliseconds(20)); // no process handle: look again soon
        }
        // A negative timeout would make poll wait forever, so an `until` already past becomes 0.
        const int ready =
            ::poll(fds.data(), fds.size(), static_cast<int>(std::clamp<long long>(wait.count(), 0, 60'000)));
        if (ready > 0 && fds[0].revents != 0) {
            readSome(sink);
        }
        if (!exited_) {
            siginfo_t info{};
            // WNOWAIT leaves the child unreaped. With WNOHANG the call also succeeds when nothing
            // has happened, and then `si_pid` remains 0, hence the comparison.
            exited_ = ::waitid(P_PID, static_cast<id_t>(child_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
                      info.si_pid == child_;
        }
    }

    // A negative id addresses the process group. This relies on the child having been spawned as
    // group leader and not yet reaped.
    void signalGroup(int signal) const { ::kill(-child_, signal); }
    void stopReading() { output_.reset(); }

private:
    void readSome(std::string& sink) {
        std::array<char, 16384> buffer{};
        const auto got = ::read(output_.get(), buffer.data(), buffer.size());
        if (got > 0) {
            sink.append(buffer.data(), static_cast<std::size_t>(got));
        } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
            output_.reset();
        }
    }

    pid_t child_;
    UniqueFd output_;
    UniqueFd exitHandle_;
    bool exited_ = false;
};

// Unlike `waitForChild`, reports death by a signal as no status instead of a number.
std::optional<int> reap(pid_t child) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            return std::nullopt;
        }
    }
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status);
    }
    return std::nullopt;
}

} // namespace

CombinedProcessResult runCombined(const std::string& executable, const std::vector<std::string>& arguments,
                                  std::chrono::milliseconds timeout, std::chrono::milliseconds grace) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    Pipe output = makePipe();
    SpawnActions actions;
    ::posix_spawn_file_actions_addopen(actions.get(), 0, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_adddup2(actions.get(), output.write.get(), 1);
    ::posix_spawn_file_actions_adddup2(actions.get(), output.write.get(), 2);
    const SpawnGroupAttributes attributes;
    const pid_t child = spawn(executable, arguments, actions.get(), attributes.get());
    output.write.reset();

    CombinedProcessResult result;
    GroupWatch watch(child, std::move(output.read));
    while (!watch.finished() && std::chrono::steady_clock::now() < deadline) {
        watch.step(deadline, result.output);
    }
    if (!watch.finished()) {
        result.timedOut = true;
        // Must be read before SIGTERM is sent: an exit noticed later may be the answer to that
        // signal. It is false when the child had exited and only the pipe was still held open.
        result.stoppedAtDeadline = !watch.exited();
        watch.signalGroup(SIGTERM);
        // Counted from the deadline: with a timeout of 5 s and a grace of 2 s, SIGKILL follows at
        // about 7 s at the latest.
        const auto killTime = deadline + grace;
        while (!watch.finished() && std::chrono::steady_clock::now() < killTime) {
            watch.step(killTime, result.output);
        }
        // Sent even if the child ended during the grace period, to reach group members that
        // ignored SIGTERM. The unreaped child still reserves the group number.
        watch.signalGroup(SIGKILL);
        watch.stopReading();
    }
    result.exitStatus = reap(child);
    return result;
}

ProcessResult run(const std::string& executable, const std::vector<std::string>& arguments,
                  std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    Pipe output = makePipe();
    Pipe errors = makePipe();
    SpawnActions actions;
    ::posix_spawn_file_actions_addopen(actions.get(), 0, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_adddup2(actions.get(), output.write.get(), 1);
    ::posix_spawn_file_actions_adddup2(actions.get(), errors.write.get(), 2);

    // Without attributes the child stays in the caller's process group and inherits its signal
    // mask.
    const pid_t child = spawn(executable, arguments, actions.get(), nullptr);
    output.write.reset();
    errors.write.reset();

    ProcessResult result;
    // Both pipes are read in one loop, because a child blocked on a full error pipe would never
    // finish its standard output.
    result.timedOut =
        drain(output.read.get(), errors.read.get(), result.output, result.errorOutput, deadline);
    if (result.timedOut) {
        ::kill(child, SIGKILL);
    }
    result.status = waitForChild(child);
    return result;
}

std::optional<std::string> currentExecutable() {
    std::array<char, 4096> buffer{};
    const auto size = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    // readlink cuts a long path silently and adds no terminator, so a result that fills all 4096
    // bytes counts as possibly cut.
    if (size <= 0 || static_cast<std::size_t>(size) >= buffer.size()) {
        return std::nullopt;
    }
    return std::string(buffer.data(), static_cast<std::size_t>(size));
}

} // namespace td::process
