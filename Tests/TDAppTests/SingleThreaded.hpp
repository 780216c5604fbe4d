#pragma once
// Forking from a test of this program. The models run their blocking work on Qt's global thread
// pool, whose idle threads outlive the test that started them by half a minute, and a process
// that runs a second thread may not fork; so a test that forks first lets the pool end them.

#include "Support/ChildProcess.hpp"

#include <QThreadPool>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace td::testing {

/// The names of the threads this process runs, one after the other.
inline std::string threadNames() {
    std::string names;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        names += (names.empty() ? "" : ", ") + name;
    }
    return names;
}

/// Waits for the work on Qt's global thread pool and ends the pool's threads; succeeds when this
/// process then runs no thread but its main one.
inline ::testing::AssertionResult singleThreaded() {
    if (!QThreadPool::globalInstance()->waitForDone(60'000)) {
        return ::testing::AssertionFailure() << "Qt's global thread pool is still busy after a minute";
    }
    if (!singleThreadedWithin(std::chrono::seconds(5))) {
        return ::testing::AssertionFailure() << threadCount() << " threads run, not one: " << threadNames();
    }
    return ::testing::AssertionSuccess();
}

} // namespace td::testing
