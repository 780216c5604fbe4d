/*
 * Hands values from another thread to a receiver's event loop, keeping the newest of those that
 * wait and dropping them once the receiver is gone.
 */
#include "TDApp/Environment/LatestValueHandOver.hpp"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

namespace td {
namespace {

TEST(LatestValueHandOver, ValuesArrivingBeforeTheEventLoopRunsAreHandedOverOnceAsTheNewest) {
    QObject receiver;
    std::vector<int> received;
    const LatestValueHandOver<int> handOver(&receiver, [&](int value) { received.push_back(value); });

    std::thread([&] {
        for (int value = 1; value <= 5; ++value) {
            handOver.deliver(value);
        }
    }).join();
    // The thread has been joined, so the five deliveries are over, yet the callback waits for
    // processEvents. One call then brings 5, and 1 to 4 are skipped.
    EXPECT_TRUE(received.empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(received, std::vector<int>{5});

    handOver.deliver(6);
    QCoreApplication::processEvents();
    handOver.deliver(7);
    QCoreApplication::processEvents();
    EXPECT_EQ(received, (std::vector<int>{5, 6, 7}));
}

TEST(LatestValueHandOver, NothingReachesAReceiverThatIsGone) {
    auto receiver = std::make_unique<QObject>();
    int calls = 0;
    const LatestValueHandOver<int> handOver(receiver.get(), [&](int) { ++calls; });
    handOver.deliver(1);
    // The first value is already waiting when the receiver goes, so a pending delivery is covered
    // as well as a later one.
    receiver.reset();
    QCoreApplication::processEvents();
    handOver.deliver(2);
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 0);
}

} // namespace
} // namespace td
