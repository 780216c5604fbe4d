/*
 * Drives the client against a scripted daemon on a socket in the same process. Each test picks
 * what the daemon does per connection, then checks the result, the connections made, the requests
 * recorded and often the time taken. Version and self-test requests report trouble by throwing,
 * while a move returns a failure or nothing. The rule behind most tests is that a request may be
 * repeated freely unless it is a move that may already have been sent.
 */
#include "FakeDaemon.hpp"
#include "TDHelperKit/HelperClient.hpp"
#include "TDPlatform/Process.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace td {
namespace {

using Kind = testing::FakeBehaviour::Kind;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Builds a behaviour that answers at once, with no action and no delay.
testing::FakeBehaviour reply(HelperWire::Message message) {
    return {Kind::reply, std::move(message)};
}
// The client tells these two apart by the accepted message: a close before it means the connection
// was invalid, a close after it means the exchange was interrupted.
const testing::FakeBehaviour refuse{Kind::refuse, {}};
const testing::FakeBehaviour interrupt{Kind::interrupt, {}};

// Short deadlines and pauses; the real pause of half a second is checked once.
HelperClient::Timing quick(milliseconds retryDelay = milliseconds(50)) {
    // Every wait a test can run into is kept under half a second, so the upper time bounds below
    // can tell one expired limit from two.
    HelperClient::Timing timing;
    timing.retryDelay = retryDelay;
    timing.accept = milliseconds(400);
    timing.versionReply = milliseconds(300);
    timing.selfTestReply = milliseconds(300);
    return timing;
}

// The fake daemon runs in this very process, so this executable is what the client must find.
HelperClient clientOf(const testing::FakeDaemon& daemon, milliseconds retryDelay = milliseconds(50)) {
    auto requirement = std::make_shared<UserPeerRequirement>(0u);
    return HelperClient({daemon.path(), requirement, true}, quick(retryDelay));
}

// Uses the steady clock, so setting the system time during a test does not change the measured
// span.
double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Returns the kind of the HelperClientError that the request throws. Exceptions of other types
// pass through and fail the test in GoogleTest.
HelperClientError::Kind errorKindOf(const std::function<void()>& request) {
    try {
        request();
    } catch (const HelperClientError& error) {
        return error.kind();
    }
    // The failure is recorded before returning, so the test fails even if the filler value below
    // happens to be the kind expected.
    ADD_FAILURE() << "no HelperClientError";
    return HelperClientError::Kind::unavailable;
}

// Two tries at most, whichever way the first connection ended. The default pause is passed in
// here, hence the lower bound of 0.5 s; the other checks use the short one.
TEST(HelperClient, VersionAndSelfTestRetryOnceHalfASecondAfterEitherConnectionError) {
    const milliseconds pause = HelperClient::Timing{}.retryDelay;
    EXPECT_EQ(pause, milliseconds(500));
    for (const auto& first : {refuse, interrupt}) {
        testing::FakeDaemon daemon({first, reply({"3"})});
        const auto start = Clock::now();
        EXPECT_EQ(clientOf(daemon, pause).version(), "3");
        EXPECT_GE(secondsSince(start), 0.5);
        EXPECT_EQ(daemon.connections(), 2u);
    }
    testing::FakeDaemon daemon({interrupt, reply({"create=ok\ncleanup=ok"})});
    EXPECT_EQ(clientOf(daemon).selfTest(), "create=ok\ncleanup=ok");
    // The interrupted try was recorded too, so the last entry is the request of the second try.
    EXPECT_EQ(daemon.requests().back(), HelperWire::Message{"selfTestWithReply:"});

    // A script with one entry repeats it, so a third try would show up in the count. The daemon
    // counts a connection before closing it, so the number is current once the client has failed.
    testing::FakeDaemon refusing({refuse});
    EXPECT_EQ(errorKindOf([&] { clientOf(refusing).version(); }), HelperClientError::Kind::connectionInvalid);
    EXPECT_EQ(refusing.connections(), 2u);
}

// A connection closed before the accepted message never carried the move, so trying again cannot
// perform it twice. After an interruption the daemon may have begun, and a single connection is
// allowed.
TEST(HelperClient, MovesRetryOnlyAnInvalidatedConnection) {
    testing::FakeDaemon refusedFirst({refuse, reply({std::nullopt, std::nullopt})});
    EXPECT_EQ(clientOf(refusedFirst).move(FileURL("/src"), FileURL("/dst")), std::nullopt);
    EXPECT_EQ(refusedFirst.connections(), 2u);
    // Two connections but one recorded request: the refused one ended before anything was sent.
    EXPECT_EQ(refusedFirst.requests(),
              (std::vector<HelperWire::Message>{{"moveFrom:to:reply:", "/src", "/dst"}}));

    testing::FakeDaemon interrupted({interrupt, reply({std::nullopt, std::nullopt})});
    EXPECT_EQ(clientOf(interrupted).move(FileURL("/src"), FileURL("/dst")), MoveFailure::interrupted())
        << "broken after the request was sent: settled from the disk, never tried again";
    EXPECT_EQ(interrupted.connections(), 1u);

    testing::FakeDaemon refusing({refuse});
    EXPECT_EQ(clientOf(refusing).move(FileURL("/src"), FileURL("/dst")), MoveFailure::needsHelper());
    EXPECT_EQ(refusing.connections(), 2u);
}

// A reply holds a code and a detail, and two nulls mean success. A known code ignores the detail;
// "other" and unknown codes carry it, or the code itself when there is none, so {"noSuchCase",
// null} becomes other("noSuchCase"). A reply with one element is not a valid answer to a move and
// counts as interrupted.
TEST(HelperClient, RebuildsTheDaemonsFailureFromCodeAndDetail) {
    const struct {
        HelperWire::Message reply;
        std::optional<MoveFailure> expected;
    } cases[] = {
        {{std::nullopt, std::nullopt}, std::nullopt},
        {{"outsideAllowedFolders", std::nullopt}, MoveFailure::outsideAllowedFolders()},
        {{"destinationExists", "ignored"}, MoveFailure::destinationExists()},
        {{"other", "x"}, MoveFailure::other("x")},
        {{"other", std::nullopt}, MoveFailure::other("other")},
        {{"noSuchCase", std::nullopt}, MoveFailure::other("noSuchCase")},
        {{"noSuchCase", "why"}, MoveFailure::other("why")},
        {{"outsideAllowedFolders"}, MoveFailure::interrupted()},
        {{"3"}, MoveFailure::interrupted()},
    };
    for (const auto& c : cases) {
        testing::FakeDaemon daemon({reply(c.reply)});
        EXPECT_EQ(clientOf(daemon).move(FileURL("/src"), FileURL("/dst")), c.expected)
            << HelperWire::encode(c.reply);
    }
}

TEST(HelperClient, ADaemonThatNeverAnswersCannotHoldARequest) {
    // The first kind runs into the limit for the accepted message, the second into the limit for
    // the reply.
    for (const auto kind : {Kind::silent, Kind::silentRequest}) {
        testing::FakeDaemon daemon({{kind, {}}});
        const auto start = Clock::now();
        EXPECT_EQ(errorKindOf([&] { clientOf(daemon).version(); }), HelperClientError::Kind::unavailable);
        // Even two tries that used up both limits would take 2 x (400 + 300) + 50 = 1450 ms, which
        // is below this bound.
        EXPECT_LT(secondsSince(start), 1.6);
    }
    testing::FakeDaemon silent({{Kind::silent, {}}});
    const auto start = Clock::now();
    EXPECT_EQ(clientOf(silent).move(FileURL("/src"), FileURL("/dst")), MoveFailure::needsHelper())
        << "never accepted: the request was never sent";
    // One wait for the accepted message takes 400 ms. A second try would bring it to 400 + 50 +
    // 400 = 850 ms, so the bound also shows that there was none.
    EXPECT_LT(secondsSince(start), 0.6);
}

// Once a move is sent the daemon may be doing it: the client waits for the answer without a
// limit of its own, and when the connection breaks instead, the disk tells what happened.
TEST(HelperClient, AMoveSentWaitsForItsAnswerAndALostAnswerIsSettledFromTheDisk) {
    testing::TemporaryFolder folder;
    const FileURL source = folder / "Synth.vst3";
    const FileURL destination = folder / "moved/Synth.vst3";
    // Runs on the daemon's thread and refers to the local paths. That holds because each daemon is
    // declared after them and joins its thread when destroyed.
    const auto moveIt = [&] { std::filesystem::rename(source.path(), destination.path()); };
    {
        folder.makeFolder("Synth.vst3");
        folder.makeFolder("moved");
        // 900 ms exceeds the accept and version limits even when added together (700 ms), so a
        // limit applied to the move would end it early.
        testing::FakeDaemon slow({{Kind::reply, {std::nullopt, std::nullopt}, moveIt, milliseconds(900)}});
        const auto start = Clock::now();
        EXPECT_EQ(clientOf(slow).move(source, destination), std::nullopt);
        EXPECT_GE(secondsSince(start), 0.9) << "longer than any of the client's deadlines";
    }
    // A lost answer counts as success only if the source is gone and the destination exists. Any
    // other state on disk gives interrupted.
    const struct {
        const char* name;
        bool sourceThere;
        bool destinationThere;
        bool daemonMoves;
        std::optional<MoveFailure> expected;
    } cases[] = {
        {"moved, then the connection broke", true, false, true, std::nullopt},
        {"broke before moving", true, false, false, MoveFailure::interrupted()},
        {"source gone, nothing at the destination", false, false, false, MoveFailure::interrupted()},
        {"both there", true, true, false, MoveFailure::interrupted()},
    };
    for (const auto& c : cases) {
        // Clears what the slow move or the case before left behind. The parent folder "moved"
        // stays, since the rename needs it.
        std::filesystem::remove_all(source.path());
        std::filesystem::remove_all(destination.path());
        if (c.sourceThere) {
            folder.makeFolder("Synth.vst3");
        }
        if (c.destinationThere) {
            folder.makeFolder("moved/Synth.vst3");
        }
        // The action runs before the connection closes, so the disk is already in its final state
        // when the client looks.
        testing::FakeDaemon daemon({{Kind::interrupt, {}, c.daemonMoves ? moveIt : std::function<void()>()}});
        EXPECT_EQ(clientOf(daemon).move(source, destination), c.expected) << c.name;
        EXPECT_EQ(daemon.connections(), 1u) << c.name;
    }
}

TEST(HelperClient, AStopRequestEndsAVersionRequestAtOnce) {
    testing::FakeDaemon refusing({refuse});
    // The long pause makes the stop at 100 ms fall between the two tries. Finishing within 0.4 s
    // shows the pause was cut short, and the count of one shows the second try never started.
    const HelperClient client = clientOf(refusing, milliseconds(500));
    {
        std::stop_source stop;
        std::jthread stopper([&] {
            std::this_thread::sleep_for(milliseconds(100));
            stop.request_stop();
        });
        const auto start = Clock::now();
        EXPECT_THROW(client.version(stop.get_token()), HelperRequestCancelled)
            << "during the wait between tries";
        EXPECT_LT(secondsSince(start), 0.4);
        EXPECT_EQ(refusing.connections(), 1u);
    }
    testing::FakeDaemon silent({{Kind::silentRequest, {}}});
    std::stop_source stop;
    // Declared after the stop source, so it is joined before the source is destroyed.
    std::jthread stopper([&] {
        std::this_thread::sleep_for(milliseconds(100));
        stop.request_stop();
    });
    const auto start = Clock::now();
    EXPECT_THROW(clientOf(silent).version(stop.get_token()), HelperRequestCancelled) << "during an exchange";
    // Less than the 300 ms reply limit, so an expired limit cannot pass for a stop.
    EXPECT_LT(secondsSince(start), 0.25);
}

// The client checks the peer before sending its request, which is why the daemon's record stays
// empty although it accepted the connection.
TEST(HelperClient, RefusesADaemonThatIsNotTheHelper) {
    testing::FakeDaemon daemon({reply({"3"})});
    auto foreign = std::make_shared<ExecutablePeerRequirement>("/bin/sh", 0u);
    const HelperClient client({daemon.path(), foreign, true}, quick());
    EXPECT_EQ(errorKindOf([&] { client.version(); }), HelperClientError::Kind::connectionInvalid);
    EXPECT_TRUE(daemon.requests().empty()) << "nothing was sent to it";

    auto otherUser = std::make_shared<UserPeerRequirement>(1u);
    const HelperClient wrongUser({daemon.path(), otherUser, true}, quick());
    EXPECT_EQ(errorKindOf([&] { wrongUser.version(); }), HelperClientError::Kind::connectionInvalid);

    // The same client setup succeeds in other tests, so the folder's mode is what makes the
    // difference here. The later checks mean nothing unless this call works, hence ASSERT.
    ASSERT_EQ(::chmod(daemon.folder().url().path().c_str(), 0777), 0);
    EXPECT_EQ(errorKindOf([&] { clientOf(daemon).version(); }), HelperClientError::Kind::connectionInvalid)
        << "a socket in a folder that others can write";
    EXPECT_TRUE(daemon.requests().empty());
}

TEST(HelperClient, NoDaemonFailsWithoutWaitingForADeadline) {
    testing::TemporaryFolder folder;
    const HelperClient client({(folder / "none.sock").path(), nullptr, true}, quick());
    const auto start = Clock::now();
    EXPECT_EQ(errorKindOf([&] { client.version(); }), HelperClientError::Kind::connectionInvalid);
    EXPECT_EQ(client.move(FileURL("/a"), FileURL("/b")), MoveFailure::needsHelper());
    // Two calls with one 50 ms pause each need about 100 ms, while waiting out the 400 ms accept
    // limit in both would take 800 ms.
    EXPECT_LT(secondsSince(start), 0.5);
}

} // namespace
} // namespace td
