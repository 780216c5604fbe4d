/*
 * Runs a function in a forked child under another user and brings its text back. Construction
 * makes two pipes and forks; the child drops its privileges and blocks on the go pipe until one
 * byte arrives, then sends its text through the answer pipe. The parent reads that to its end and
 * reaps the child. Failures on either side travel as text that begins with "!". Descriptors and
 * the child's id go back to -1 once dealt with, which tells the destructor what is left to clean
 * up.
 */
#include "Support/ChildProcess.hpp"

#include <cerrno>
#include <dirent.h>
#include <exception>
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace td::testing {
namespace {

// A pipe may take only part of the text per call, so this goes on from where the last write ended.
// Any error but an interruption ends it without a report.
void writeAll(int fd, const std::string& text) {
    std::size_t sent = 0;
    while (sent < text.size()) {
        const auto written = ::write(fd, text.data() + sent, text.size() - sent);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return;
        }
        sent += static_cast<std::size_t>(written);
    }
}

// Ends when the last write end of the pipe is closed, so the caller must not keep one open itself.
// On a read error it returns what came so far.
std::string readAll(int fd) {
    std::string text;
    char buffer[4096];
    for (;;) {
        const auto got = ::read(fd, buffer, sizeof buffer);
        if (got > 0) {
            text.append(buffer, static_cast<std::size_t>(got));
        } else if (got == 0 || errno != EINTR) {
            return text;
        }
    }
}

// The child's side: drop the privileges, wait for the go, run, answer, end.
[[noreturn]] void runChild(unsigned uid, unsigned gid, const std::vector<unsigned>& groups,
                           const std::function<std::string()>& body, int go, int answer) {
    std::vector<gid_t> ids(groups.begin(), groups.end());
    std::string out;
    // The order matters: once setuid has given up root, the process may no longer change its
    // groups. A failure is kept in `out`, so the body is skipped and the reason is still
    // delivered.
    if (::setgroups(ids.size(), ids.data()) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) {
        out = "!setuid";
    }
    char signal = 0;
    ssize_t got = 0;
    // Returns 0 when the parent closes its end without sending the byte, as the destructor does
    // for a child never started.
    while ((got = ::read(go, &signal, 1)) < 0 && errno == EINTR) {
    }
    if (got != 1) {
        ::_exit(0); // never let go: nothing to run
    }
    if (out.empty()) {
        try {
            out = body();
        } catch (const std::exception& error) {
            out = std::string("!") + error.what();
        }
    }
    // The child leaves by _exit so that it does not run the exit handlers or flush the output
    // buffers it inherited from the test process.
    writeAll(answer, out);
    ::_exit(0);
}

} // namespace

// Counts the entries of /proc/self/task, one per thread. When it cannot be opened the answer is 0,
// which callers waiting for exactly 1 treat as not single-threaded.
std::size_t threadCount() {
    DIR* tasks = ::opendir("/proc/self/task");
    if (tasks == nullptr) {
        return 0;
    }
    std::size_t count = 0;
    while (const dirent* entry = ::readdir(tasks)) {
        if (entry->d_name[0] != '.') {
            ++count;
        }
    }
    ::closedir(tasks);
    return count;
}

bool singleThreadedWithin(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (threadCount() != 1) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

pid_t forkSingleThreaded() {
    if (!singleThreadedWithin(std::chrono::seconds(2))) {
        errno = EDEADLK;
        return -1;
    }
    return ::fork();
}

ProcessAs::ProcessAs(unsigned uid, unsigned gid, std::function<std::string()> body,
                     std::vector<unsigned> groups) {
    int go[2];
    int answer[2];
    if (::pipe2(go, O_CLOEXEC) != 0) {
        failure_ = "!pipe";
        return;
    }
    if (::pipe2(answer, O_CLOEXEC) != 0) {
        ::close(go[0]);
        ::close(go[1]);
        failure_ = "!pipe";
        return;
    }
    child_ = forkSingleThreaded();
    // The child closes its copy of the go pipe's write end; while it held one, it would never see
    // the end of file when the parent gives up.
    if (child_ == 0) {
        ::close(go[1]);
        ::close(answer[0]);
        runChild(uid, gid, groups, body, go[0], answer[1]);
    }
    ::close(go[0]);
    ::close(answer[1]);
    if (child_ < 0) {
        ::close(go[1]);
        ::close(answer[0]);
        failure_ = "!fork refused: " + std::to_string(threadCount()) + " threads run";
        return;
    }
    go_ = go[1];
    answer_ = answer[0];
}

ProcessAs::~ProcessAs() {
    if (go_ >= 0) {
        ::close(go_);
    }
    if (answer_ >= 0) {
        ::close(answer_);
    }
    // After `result()` the id is -1, so a child already reaped, whose id the system may have
    // reused, is not signalled.
    if (child_ > 0) {
        ::kill(child_, SIGKILL); // a later child may hold a copy of the go pipe: never wait on it
        while (::waitpid(child_, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
}

// A second call does nothing, since `go_` is -1 by then; `result()` relies on this to call it
// every time.
void ProcessAs::start() {
    if (go_ >= 0) {
        writeAll(go_, "g");
        ::close(go_);
        go_ = -1;
        started_ = true;
    }
}

std::string ProcessAs::result() {
    start();
    // Covers a failed construction, which left a reason in `failure_`, and a second call, which
    // finds `answer_` already closed.
    if (!started_ || answer_ < 0) {
        return failure_.empty() ? "!already run" : failure_;
    }
    // Read to the end before waiting: a child whose answer is larger than the pipe's buffer blocks
    // in its write and would not exit until someone reads.
    std::string text = readAll(answer_);
    ::close(answer_);
    answer_ = -1;
    int status = 0;
    while (::waitpid(child_, &status, 0) < 0 && errno == EINTR) {
    }
    child_ = -1;
    // The child's normal paths all end with status 0, so a signal or another status means a crash,
    // and any partial text is dropped.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return "!the child ended abnormally";
    }
    return text;
}

std::string runAs(unsigned uid, unsigned gid, const std::function<std::string()>& body,
                  std::vector<unsigned> groups) {
    return ProcessAs(uid, gid, body, std::move(groups)).result();
}

} // namespace td::testing
