/*
 * Runs real /bin/sh scripts through ProcessRunner and compares the whole CommandResult, status and
 * text together. Tools that end by themselves or cannot start get a limit of 10 seconds; the
 * time-out tests use 0.3 seconds and scripts that outlive it. The last test also looks in /proc,
 * because a returned result alone does not show that a grandchild is gone.
 */
#include "Support/TemporaryFolder.hpp"
#include "TDApp/Installers/ProcessRunner.hpp"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

namespace td {
namespace {

using namespace std::chrono_literals;

TEST(ProcessRunner, GivesTheExitStatusAndBothOutputsAsOneText) {
    const ProcessRunner runner(10);
    // The shell takes the argument after the script as $0, so "$HOME;*" coming back unchanged
    // shows that arguments reach the tool without being expanded or split. In the printf case,
    // \303\251 is valid UTF-8 for é, while the lone byte \377 is not and becomes U+FFFD.
    const struct {
        const char* script;
        CommandResult expected;
    } cases[] = {
        {"echo out; echo err >&2; echo out again", {0, "out\nerr\nout again\n"}},
        {"printf 'a b|%s' \"$0\"; exit 3", {3, "a b|$HOME;*"}},
        {"read line; echo \"read $? [$line]\"", {0, "read 1 []\n"}}, // standard input is /dev/null
        {"printf 'caf\\303\\251 \\377!'", {0, "caf\u00e9 \ufffd!"}},
        {"kill -9 $$", {-1, ""}},
        // More than a pipe holds, from both outputs, before the tool ends.
        {"head -c 300000 /dev/zero | tr '\\0' a; head -c 300000 /dev/zero | tr '\\0' b >&2",
         {0, std::string(300000, 'a') + std::string(300000, 'b')}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(runner.run("/bin/sh", {"-c", c.script, "$HOME;*"}), c.expected) << c.script;
    }
}

TEST(ProcessRunner, NamesAToolThatCannotBeLaunched) {
    testing::TemporaryFolder folder;
    const auto notExecutable = folder.writeFile("tool", "#!/bin/sh\necho never\n");
    const ProcessRunner runner(10);
    EXPECT_EQ(runner.run("/nonexistent/hdiutil", {"imageinfo"}),
              (CommandResult{-1, "/nonexistent/hdiutil: No such file or directory"}));
    EXPECT_EQ(runner.run(notExecutable.path(), {}),
              (CommandResult{-1, notExecutable.path() + ": Permission denied"}));
}

TEST(ProcessRunner, StopsAToolAndItsChildrenAtTheTimeOut) {
    const struct {
        const char* name;
        const char* script;
        std::int32_t status;
    } cases[] = {
        {"a tool that sleeps", "echo started; exec sleep 30", -1},
        {"a tool that ignores SIGTERM", "trap '' TERM; echo started; while :; do sleep 0.05; done", -1},
        {"a tool that exits 0 when stopped", "trap 'exit 0' TERM; echo started; while :; do :; done", -1},
        // The tool itself exits, but a grandchild keeps the pipe open.
        {"a grandchild holding the pipe", "echo started; (trap '' TERM; sleep 30) & exit 0", 0},
    };
    for (const auto& c : cases) {
        const ProcessRunner runner(0.3, 300ms);
        const auto start = std::chrono::steady_clock::now();
        const auto result = runner.run("/bin/sh", {"-c", c.script});
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(result, (CommandResult{c.status, "started\n"})) << c.name;
        // The lower bound matters most for the grandchild case: the shell exits 0 at once, yet the
        // run lasts until the limit because the pipe is still open, and the status stays 0 rather
        // than -1. The upper bound is far below the 30 second sleeps.
        EXPECT_GE(took, 300ms) << c.name;
        EXPECT_LT(took, 3s) << c.name;
    }
}

// Whether the process is gone or only waits to be reaped.
bool ended(const std::string& pid) {
    // Polls for about a second (100 times 10 ms), since a killed process may linger briefly. The
    // state letter follows the parenthesised name in stat, so ") Z " marks a zombie.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::ifstream stat("/proc/" + pid + "/stat");
        std::string text;
        if (!std::getline(stat, text) || text.find(") Z ") != std::string::npos) {
            return true;
        }
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

TEST(ProcessRunner, KillsTheGrandchildThatHoldsThePipe) {
    testing::TemporaryFolder folder;
    const auto pidFile = folder / "pid";
    const ProcessRunner runner(0.3, 100ms);
    // The ignored SIGTERM survives exec, and exec keeps the subshell's pid, so $! names the sleep
    // itself.
    const auto result = runner.run(
        "/bin/sh", {"-c", "(trap '' TERM; exec sleep 30) & echo $! > \"$0\"; exit 4", pidFile.path()});
    EXPECT_EQ(result, (CommandResult{4, ""}));
    std::ifstream file(pidFile.path());
    std::string pid;
    ASSERT_TRUE(std::getline(file, pid));
    EXPECT_TRUE(ended(pid)) << "the grandchild " << pid << " still runs";
}

} // namespace
} // namespace td
