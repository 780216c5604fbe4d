#pragma once
// Forking in tests, safely. The child of a process that runs several threads may only make
// async-signal-safe calls (another thread may have held the allocator's lock at the fork), so
// every fork here is refused while a second thread runs, and a piece of test code that must run
// as another user is forked ahead, before the test starts any thread, and let go later.

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace td::testing {

/// The threads this process runs now.
std::size_t threadCount();

/// Whether this process runs one thread, waiting up to `limit` for it: a thread that was joined
/// stays listed a moment longer, until the kernel has done with it.
bool singleThreadedWithin(std::chrono::milliseconds limit);

/// fork(); -1 with errno EDEADLK, and no child, while this process runs more than one thread
/// (after a moment's grace for threads that are ending).
pid_t forkSingleThreaded();

/// A child forked at construction that takes the user `uid`, the group `gid` and the
/// supplementary `groups`, then waits until `result()` lets it run `body`. The body sees the
/// process as it was at construction: threads started later do not exist in the child.
class ProcessAs {
public:
    ProcessAs(unsigned uid, unsigned gid, std::function<std::string()> body,
              std::vector<unsigned> groups = {});
    ~ProcessAs();
    ProcessAs(const ProcessAs&) = delete;
    ProcessAs& operator=(const ProcessAs&) = delete;

    /// Lets the child run its body; the test may go on meanwhile.
    void start();
    /// Runs the body (when `start` did not already) and returns the text it produced; "!" and a
    /// reason when it could not run or threw. Call once.
    std::string result();

private:
    pid_t child_ = -1;
    int go_ = -1;
    int answer_ = -1;
    bool started_ = false;
    std::string failure_;
};

/// `body` run at once in a child as `uid` and `gid` (no supplementary groups unless given).
std::string runAs(unsigned uid, unsigned gid, const std::function<std::string()>& body,
                  std::vector<unsigned> groups = {});

} // namespace td::testing
