/*
 * Covers running child programs and, on top of that, controlling systemd units through systemctl.
 * The process tests use real programs to check arguments, captured output, exit status and
 * deadlines. The service manager tests put a small script in place of systemctl, which logs its
 * arguments and then gives a chosen answer, so that both the commands sent and the reading of
 * replies can be checked without touching real units.
 */
#include "Support/TemporaryFolder.hpp"
#include "TDPlatform/Process.hpp"
#include "TDPlatform/ServiceManagerSystemd.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace td {
namespace {

using std::chrono::milliseconds;

TEST(Process, PassesArgumentsWithoutAShellAndCapturesBothOutputs) {
    // The inner shell receives "a b" as $0 and "$HOME;*" as $1, and printf repeats its format for
    // each. Their coming back unsplit and unexpanded shows that no other shell parsed them on the
    // way.
    const auto result =
        process::run("/bin/sh", {"-c", "printf '%s|' \"$0\" \"$1\"; echo oops >&2; exit 3", "a b", "$HOME;*"},
                     std::chrono::seconds(5));
    EXPECT_EQ(result.output, "a b|$HOME;*|");
    EXPECT_EQ(result.errorOutput, "oops\n");
    EXPECT_EQ(result.status, 3);
    EXPECT_FALSE(result.timedOut);
}

TEST(Process, KillsAChildThatOutlivesItsDeadline) {
    const auto start = std::chrono::steady_clock::now();
    const auto result = process::run("/bin/sleep", {"10"}, milliseconds(200));
    EXPECT_TRUE(result.timedOut);
    // A child ended by a signal reports 128 plus the signal number, here 137 for SIGKILL.
    EXPECT_EQ(result.status, 128 + 9);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_THROW(process::run("/nonexistent/program", {}, milliseconds(200)), std::system_error);
}

// A stand-in for systemctl that records its arguments and answers as told.
class FakeSystemctl {
public:
    // The script appends its arguments as one line per call and then runs the given body, which
    // decides output, exit status and duration.
    explicit FakeSystemctl(const std::string& body) {
        script_ = folder_.writeFile("systemctl",
                                    "#!/bin/sh\necho \"$@\" >> " + (folder_ / "calls").path() + "\n" + body);
        std::filesystem::permissions(script_.path(), std::filesystem::perms::owner_all);
    }
    // The short deadline lets the hanging case below end after half a second.
    SystemdServiceManager manager() const {
        return SystemdServiceManager("x.socket", "x.service", script_.path(), milliseconds(500));
    }
    // Gives an empty text if the script has not run yet.
    std::string calls() const {
        std::ifstream file((folder_ / "calls").path());
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

private:
    testing::TemporaryFolder folder_;
    FileURL script_;
};

TEST(SystemdServiceManager, ReadsTheSocketUnitsState) {
    const struct {
        const char* answer;
        ServiceStatus expected;
    } cases[] = {
        {"enabled\n", ServiceStatus::enabled},
        {"static\n", ServiceStatus::enabled},
        {"linked-runtime\n", ServiceStatus::enabled},
        {"disabled\n", ServiceStatus::notRegistered},
        {"masked\n", ServiceStatus::requiresApproval},
        {"not-found\n", ServiceStatus::notFound},
        {"", ServiceStatus::notFound},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SystemdServiceManager::statusFromAnswer(c.answer), c.expected) << c.answer;
    }
    // The exit status is 1 although the answer is valid, so the state has to come from the printed
    // word.
    FakeSystemctl systemctl("echo disabled; exit 1\n");
    EXPECT_EQ(systemctl.manager().status(), ServiceStatus::notRegistered);
    EXPECT_EQ(systemctl.calls(), "is-enabled x.socket\n");
    // A systemctl that cannot be started yields a status and not an exception.
    EXPECT_EQ(SystemdServiceManager("x.socket", "x.service", "/nonexistent/systemctl").status(),
              ServiceStatus::notFound);
}

TEST(SystemdServiceManager, RegistersWithFixedArgumentsAndReportsRefusals) {
    FakeSystemctl accepting("exit 0\n");
    auto manager = accepting.manager();
    manager.unregisterService();
    manager.registerService();
    // Unregistering stops both the socket and the service, while registering enables the socket
    // alone.
    EXPECT_EQ(accepting.calls(), "disable --now x.socket x.service\nenable --now x.socket\n");

    FakeSystemctl refusing("echo 'Failed to enable unit: Access denied' >&2; exit 1\n");
    try {
        refusing.manager().registerService();
        ADD_FAILURE() << "no error";
    } catch (const ServiceManagerError& error) {
        // The message is what the command wrote to its error output, without the trailing newline.
        EXPECT_STREQ(error.what(), "Failed to enable unit: Access denied");
    }
    // With exec the sleep takes the place of the shell, so the kill at the deadline hits it
    // directly and leaves no child running. The timeout surfaces as the same error type as a
    // refusal.
    FakeSystemctl hanging("exec sleep 10\n");
    EXPECT_THROW(hanging.manager().unregisterService(), ServiceManagerError);
}

} // namespace
} // namespace td
