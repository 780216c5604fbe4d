#include "TDApp/Installers/LatestValueStream.hpp"

#include <gtest/gtest.h>
#include <thread>

namespace td {
namespace {

TEST(LatestValueStream, KeepsOnlyTheNewestUnreadValue) {
    LatestValueStream<int> stream;
    EXPECT_EQ(stream.tryNext(), std::nullopt);
    stream.publish(1);
    stream.publish(2);
    stream.publish(3);
    EXPECT_EQ(stream.next(), 3);
    EXPECT_EQ(stream.tryNext(), std::nullopt);
    EXPECT_EQ(stream.publishedCount(), 3u);

    // A waiting reader wakes for the next value, and ends when it is stopped first.
    std::optional<int> received;
    std::jthread reader([&] { received = stream.next(); });
    stream.publish(4);
    reader.join();
    EXPECT_EQ(received, 4);

    std::stop_source stop;
    std::jthread stopped([&] { received = stream.next(stop.get_token()); });
    stop.request_stop();
    stopped.join();
    EXPECT_EQ(received, std::nullopt);
}

} // namespace
} // namespace td
