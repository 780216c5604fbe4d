/*
 * Checks how ServiceManagementInstaller reports and changes the helper's state, with a fake
 * service manager and scripted version answers in place of the system's. The installer weighs the
 * answer of the running helper first and falls back to the registration when there is none;
 * install unregisters, registers and then looks at the answer again. Manager and log are shared
 * with the test, which reads them after the call. The timing tests bound how long status may take,
 * one of them through a real HelperClient.
 */
#include "FakeDaemon.hpp"
#include "TDHelperKit/HelperClient.hpp"
#include "TDHelperKit/ServiceManagementInstaller.hpp"

#include <gtest/gtest.h>

namespace td {
namespace {

using Clock = std::chrono::steady_clock;

// Keeps the registration as one value that the calls move along: unregistering sets notRegistered,
// registering sets afterRegistering. A call told to fail throws before it touches the value, so
// the earlier state stays visible to the installer.
class FakeServiceManager final : public ServiceManager {
public:
    ServiceStatus current = ServiceStatus::notRegistered;
    ServiceStatus afterRegistering = ServiceStatus::enabled;
    std::optional<std::string> registerError;
    std::optional<std::string> unregisterError;
    int approvalsOpened = 0;

    ServiceStatus status() override { return current; }
    void registerService() override {
        if (registerError) {
            throw ServiceManagerError(*registerError);
        }
        current = afterRegistering;
    }
    void unregisterService() override {
        if (unregisterError) {
            throw ServiceManagerError(*unregisterError);
        }
        current = ServiceStatus::notRegistered;
    }
    void openApprovalSettings() override { ++approvalsOpened; }
};

class RecordingLogger final : public Logger {
public:
    void log(LogLevel level, std::string_view message) override {
        // Errors alone get a prefix, so the expected lines tell an error from the other levels but
        // not those levels from each other.
        lines.push_back((level == LogLevel::error ? "error: " : "") + std::string(message));
    }
    std::vector<std::string> lines;
};

// The answer is captured by value because the request runs after this function has returned.
// Without an answer it throws at once, like a helper that can't be reached; it does not wait for
// the stop token.
ServiceManagementInstaller::VersionRequest answering(std::optional<std::string> answer) {
    return [answer](const std::stop_token&) -> std::string {
        if (!answer) {
            throw HelperClientError::connectionInvalid("no helper");
        }
        return *answer;
    };
}

// Holds the shared manager and log, so they outlive the temporary installer that a test calls and
// can be read afterwards.
struct InstallerSetup {
    std::shared_ptr<FakeServiceManager> manager = std::make_shared<FakeServiceManager>();
    std::shared_ptr<RecordingLogger> log = std::make_shared<RecordingLogger>();
    ServiceManagementInstaller installer(std::optional<std::string> answer) const {
        return ServiceManagementInstaller(manager, answering(std::move(answer)), log);
    }
};

TEST(ServiceManagementInstaller, StatusComesFromTheAnswerElseFromTheRegistration) {
    // "3" counts as the current version and "2" as outdated, whatever the registration says: a
    // helper that answers is enabled even under notFound. Without an answer the registration alone
    // decides, and enabled then means unavailable.
    const struct {
        ServiceStatus registration;
        std::optional<std::string> answer;
        HelperStatus expected;
    } cases[] = {
        {ServiceStatus::notFound, "3", HelperStatus::enabled()},
        {ServiceStatus::enabled, "2", HelperStatus::outdated()},
        {ServiceStatus::requiresApproval, "2", HelperStatus::outdated()},
        {ServiceStatus::enabled, std::nullopt, HelperStatus::unavailable("The helper doesn't answer")},
        {ServiceStatus::requiresApproval, std::nullopt, HelperStatus::needsApproval()},
        {ServiceStatus::notRegistered, std::nullopt, HelperStatus::notInstalled()},
        {ServiceStatus::notFound, std::nullopt, HelperStatus::notInstalled()},
    };
    for (const auto& c : cases) {
        InstallerSetup setup;
        setup.manager->current = c.registration;
        EXPECT_EQ(setup.installer(c.answer).status(), c.expected)
            << static_cast<long>(c.registration) << " " << c.answer.value_or("(none)");
    }
}

TEST(ServiceManagementInstaller, AVersionRequestThatFailsAtOnceEndsTheRaceAtOnce) {
    InstallerSetup setup;
    setup.manager->current = ServiceStatus::enabled;
    const auto start = Clock::now();
    EXPECT_EQ(setup.installer(std::nullopt).status().kind(), HelperStatus::Case::unavailable);
    // Half a second lies far below the three seconds a silent helper is given, so passing shows
    // that a failed request is not waited out.
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(500));
}

TEST(ServiceManagementInstaller, TheStatusRaceEndsInThreeSecondsWhenTheDaemonNeverAnswers) {
    testing::FakeDaemon daemon({{testing::FakeBehaviour::Kind::silentRequest, {}}});
    auto client = std::make_shared<const HelperClient>(HelperClient::Endpoint{daemon.path(), nullptr, true});
    auto manager = std::make_shared<FakeServiceManager>();
    manager->current = ServiceStatus::enabled;
    // The stop token is passed on to the client, which lets the installer break off an exchange
    // that is still waiting. The lambda holds the client by shared pointer, so it lives as long as
    // the request.
    ServiceManagementInstaller installer(
        manager, [client](const std::stop_token& stop) { return client->version(stop); }, nullptr);
    const auto start = Clock::now();
    EXPECT_EQ(installer.status(), HelperStatus::unavailable("The helper doesn't answer"));
    const auto elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    // The lower bound shows that the helper got its full time; the upper one leaves about 0.3
    // seconds for stopping the exchange.
    EXPECT_GE(elapsed, 2.95);
    EXPECT_LT(elapsed, 3.3) << "the version exchange under way is stopped, not waited for";
}

TEST(ServiceManagementInstaller, InstallUnregistersRegistersAndIsDoneWhenTheDaemonAnswers) {
    InstallerSetup setup;
    setup.manager->current = ServiceStatus::enabled;
    setup.installer("3").install();
    // The numbers are the ServiceStatus values after each step: enabled is 1, notRegistered 0 and
    // requiresApproval 2. Here the fake goes from 1 to 0 and back to 1.
    EXPECT_EQ(setup.log->lines,
              (std::vector<std::string>{"install: status before = 1", "install: unregistered, status = 0",
                                        "install: registered, status = 1"}));
    EXPECT_EQ(setup.manager->approvalsOpened, 0);
}

TEST(ServiceManagementInstaller, InstallGoesOnAfterAFailedUnregistration) {
    InstallerSetup setup;
    setup.manager->unregisterError = "not loaded";
    setup.manager->afterRegistering = ServiceStatus::requiresApproval;
    // The failed unregistration is logged as a plain line, not as an error, and registration still
    // follows. It ends in requiresApproval with no answer, so the approval settings are opened
    // once.
    setup.installer(std::nullopt).install();
    EXPECT_EQ(setup.log->lines, (std::vector<std::string>{"install: status before = 0",
                                                          "install: nothing to unregister (not loaded)",
                                                          "install: registered, status = 2"}));
    EXPECT_EQ(setup.manager->approvalsOpened, 1);
}

TEST(ServiceManagementInstaller, AFailedRegistrationFailsTheInstallUnlessItAwaitsApproval) {
    {
        InstallerSetup setup;
        // Both calls fail, so the state stays at requiresApproval. That state makes the failed
        // registration bearable: it is logged as an error, the settings are opened and nothing is
        // thrown.
        setup.manager->current = ServiceStatus::requiresApproval;
        setup.manager->unregisterError = "masked";
        setup.manager->registerError = "Unit is masked.";
        EXPECT_NO_THROW(setup.installer(std::nullopt).install());
        EXPECT_EQ(setup.log->lines.back(), "error: install: Unit is masked., status = 2");
        EXPECT_EQ(setup.manager->approvalsOpened, 1);
    }
    {
        InstallerSetup setup;
        setup.manager->registerError = "Access denied";
        try {
            // Here the state is notRegistered, so the manager's error reaches the caller with its
            // text unchanged. The approval settings are opened all the same.
            setup.installer(std::nullopt).install();
            ADD_FAILURE() << "no error";
        } catch (const ServiceManagerError& error) {
            EXPECT_STREQ(error.what(), "Access denied");
        }
        EXPECT_EQ(setup.log->lines.back(), "error: install: Access denied, status = 0");
        EXPECT_EQ(setup.manager->approvalsOpened, 1);
    }
    {
        InstallerSetup setup;
        setup.manager->registerError = "Access denied";
        // Registration fails and the state stays notRegistered, yet the matching answer outweighs
        // both.
        EXPECT_NO_THROW(setup.installer("3").install()) << "a daemon that answers this build is installed";
        EXPECT_EQ(setup.manager->approvalsOpened, 0);
    }
}

} // namespace
} // namespace td
