/*
 * Binds real sockets in a temporary folder to check who may own the folder's contents, when an
 * inherited socket is taken, and how waits end. Timeouts and a closed peer are told apart by the
 * failure kind in SocketError. The folder checks expect to run as root.
 */
#include "Support/TemporaryFolder.hpp"
#include "TDPlatform/SocketError.hpp"
#include "TDPlatform/SocketListener.hpp"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace td {
namespace {

using namespace std::chrono_literals;

TEST(SocketListener, BindsOnlyInAFolderThatNoOneElseMayWrite) {
    testing::TemporaryFolder folder;
    const std::string path = (folder / "helper.sock").path();
    {
        SocketListener listener = SocketListener::bind(path, 0666);
        // Connecting succeeds before accept is called, because the kernel queues the connection on
        // the listening socket.
        auto client = SocketConnection::connect(path, SocketClock::now() + 1s);
        EXPECT_TRUE(listener.accept({}));
    }
    EXPECT_NO_THROW(SocketListener::bind(path, 0666)) << "a socket left by an earlier run is replaced";

    folder.writeFile("file.sock");
    EXPECT_THROW(SocketListener::bind((folder / "file.sock").path(), 0666), SocketError) << "not a socket";
    ::chmod(folder.url().path().c_str(), 0777);
    // The path is free, so the refusal comes from the folder's mode 0777 alone; 0755 makes the
    // folder acceptable again.
    EXPECT_THROW(SocketListener::bind((folder / "other.sock").path(), 0666), SocketError);
    EXPECT_FALSE(isRootOnlyFolder(folder.url().path()));
    ::chmod(folder.url().path().c_str(), 0755);
    EXPECT_TRUE(isRootOnlyFolder(folder.url().path()));
}

TEST(SocketListener, TakesAPassedSocketOnlyWhenItIsMeantForThisProcess) {
    ::setenv("LISTEN_FDS", "1", 1);
    ::setenv("LISTEN_PID", "1", 1);
    // Process 1 is init, so LISTEN_PID names another process and the variables don't count.
    EXPECT_FALSE(SocketListener::fromActivation());
    ::unsetenv("LISTEN_FDS");
    ::unsetenv("LISTEN_PID");
    EXPECT_FALSE(SocketListener::fromActivation());
}

TEST(SocketConnection, EveryWaitEndsAtItsDeadline) {
    testing::TemporaryFolder folder;
    const std::string path = (folder / "quiet.sock").path();
    SocketListener listener = SocketListener::bind(path, 0600);
    auto client = SocketConnection::connect(path, SocketClock::now() + 1s);
    const auto start = SocketClock::now();
    try {
        // Nothing has accepted the connection yet, so no byte can arrive and just the deadline
        // ends the wait.
        client.receive(4, SocketClock::now() + 150ms);
        ADD_FAILURE() << "received from a silent peer";
    } catch (const SocketError& error) {
        EXPECT_EQ(error.failure(), SocketFailure::timedOut);
    }
    EXPECT_LT(SocketClock::now() - start, 500ms);

    auto server = listener.accept({});
    ASSERT_TRUE(server);
    server->shutdown();
    try {
        client.receive(4, SocketClock::now() + 1s);
        ADD_FAILURE() << "received from a closed peer";
    } catch (const SocketError& error) {
        EXPECT_EQ(error.failure(), SocketFailure::closed);
    }
}

} // namespace
} // namespace td
