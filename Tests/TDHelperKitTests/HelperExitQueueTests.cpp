/*
 * Checks when a stale daemon really leaves. The exit queue's loop runs on a background thread, and
 * requests go through the service, which counts them in the idle exit. Once the daemon is stale
 * and idle a check falls due 200 ms later, and the loop ends only if that is still true by then.
 * The tests hold requests open at chosen moments and measure when the loop ended.
 */
#include "HelperTestSupport.hpp"
#include "Support/TemporaryFolder.hpp"
#include "TDHelperKit/HelperDaemon.hpp"
#include "TDHelperKit/HelperService.hpp"

#include <future>
#include <gtest/gtest.h>
#include <semaphore>

namespace td {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

double secondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// The order of members matters: the thread starts as soon as the last one is initialised and uses
// the two before it. A future from std::async waits for its thread when destroyed, so a test must
// leave the daemon stale and idle or it never finishes. The thread also holds a pointer to the
// fixture, which must stay in place.
struct ExitFixture {
    std::shared_ptr<HelperExitQueue> queue = std::make_shared<HelperExitQueue>();
    std::shared_ptr<HelperIdleExit> idle = HelperDaemon::makeIdleExit(queue, 200ms);
    /// When the main queue's loop ended: when a check found the daemon stale and idle.
    std::future<Clock::time_point> exited = std::async(std::launch::async, [this] {
        queue->runUntilExit(*idle);
        return Clock::now();
    });
    // Waiting does not consume the future, so a test can call this repeatedly and then take the
    // time with get() once.
    bool hasExited(std::chrono::milliseconds wait = 0ms) {
        return exited.wait_for(wait) == std::future_status::ready;
    }
};

TEST(HelperExitQueue, AStaleDaemonLeavesAFifthOfASecondAfterTheRunningMovesReply) {
    testing::TemporaryFolder folder;
    folder.writeFile("system/Library/Audio/Plug-Ins/VST3/Synth.vst3/x");
    folder.makeFolder("home/.Trash");
    ExitFixture fixture;
    HelperService service(HelperRequestHandler(0, 0, folder / "home", folder / "system", true, nullptr),
                          fixture.idle);

    // Both start at zero: the first tells the test that the reply callback was entered, the second
    // keeps the callback, and so the request, from finishing.
    std::binary_semaphore replyReady(0);
    std::binary_semaphore releaseReply(0);
    HelperWire::Message sent;
    auto request = std::async(std::launch::async, [&] {
        service.respond(HelperRequest::make(HelperRequest::Method::move,
                                            (folder / "system/Library/Audio/Plug-Ins/VST3/Synth.vst3").path(),
                                            (folder / "home/.Trash/Synth.vst3").path()),
                        [&](const HelperWire::Message& reply) {
                            sent = reply;
                            replyReady.release();
                            releaseReply.acquire(); // the reply is still on its way
                        });
    });
    replyReady.acquire();
    fixture.idle->markStale(); // a connection found the bundle changed while the move runs
    // Twice the 200 ms delay: a check scheduled by markStale() alone would have ended the loop by
    // now.
    EXPECT_FALSE(fixture.hasExited(400ms)) << "the move's reply has not been sent";

    // Taken before the release, so the measured delay cannot come out shorter than the real one.
    const auto replied = Clock::now();
    releaseReply.release();
    request.get();
    EXPECT_EQ(sent, (HelperWire::Message{std::nullopt, std::nullopt}));
    ASSERT_TRUE(fixture.hasExited(2s));
    const double delay = secondsBetween(replied, fixture.exited.get());
    EXPECT_GE(delay, 0.19);
    EXPECT_LT(delay, 0.5);
}

// The check due at 200 ms finds the request begun at 100 ms and does nothing. The wait lasts until
// about 400 ms, end() then schedules a new check, and the loop ends near 600 ms. That is at least
// 0.19 s after the end and 0.59 s after the daemon became stale.
TEST(HelperExitQueue, ARequestThatBeginsBeforeTheCheckKeepsTheDaemonAlive) {
    ExitFixture fixture;
    const auto stale = Clock::now();
    fixture.idle->markStale(); // idle: a check falls due 0.2 s from now
    std::this_thread::sleep_for(100ms);
    fixture.idle->begin();
    EXPECT_FALSE(fixture.hasExited(300ms)) << "the check found a request running";
    const auto ended = Clock::now();
    fixture.idle->end();
    ASSERT_TRUE(fixture.hasExited(2s));
    const auto exited = fixture.exited.get();
    EXPECT_GE(secondsBetween(ended, exited), 0.19);
    EXPECT_GE(secondsBetween(stale, exited), 0.59);
}

// Being stale already, the daemon would be free to exit at any moment the count is zero, so
// shouldExitNow() shows directly whether the request is counted.
TEST(HelperExitQueue, AVersionRequestIsCountedAndLeavesTheCountAsItWas) {
    ExitFixture fixture;
    testing::TemporaryFolder folder;
    HelperService service(HelperRequestHandler(0, 0, folder / "home", folder / "system", true, nullptr),
                          fixture.idle);
    fixture.idle->markStale();
    bool countedWhileReplying = false;
    service.respond(HelperRequest::make(HelperRequest::Method::version),
                    [&](const HelperWire::Message& reply) {
                        EXPECT_EQ(reply, HelperWire::Message{"3"});
                        // Recorded inside the callback, which has to run before respond() returns
                        // for the check below to see it.
                        countedWhileReplying = !fixture.idle->shouldExitNow();
                    });
    EXPECT_TRUE(countedWhileReplying);
    EXPECT_TRUE(fixture.idle->shouldExitNow()) << "back to no request running";
    EXPECT_TRUE(fixture.hasExited(2s));
}

} // namespace
} // namespace td
