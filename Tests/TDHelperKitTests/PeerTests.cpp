#include "HelperTestSupport.hpp"
#include "TDPlatform/PeerAccount.hpp"
#include "TDPlatform/PeerProcess.hpp"
#include "TDPlatform/PeerRequirement.hpp"
#include "TDPlatform/Process.hpp"

#include <gtest/gtest.h>
#include <sys/socket.h>

namespace td {
namespace {

struct SocketPair {
    UniqueFd a;
    UniqueFd b;
    SocketPair() {
        int fds[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) == 0) {
            a.reset(fds[0]);
            b.reset(fds[1]);
        }
    }
};

TEST(PeerProcess, TakesCredentialsFromTheKernelAndChecksTheExecutableItRuns) {
    const SocketPair pair;
    const auto peer = PeerProcess::of(pair.a.get());
    ASSERT_TRUE(peer);
    EXPECT_EQ(peer->credentials().pid, ::getpid());
    EXPECT_EQ(peer->credentials().uid, ::geteuid());
    EXPECT_EQ(peer->runsExecutable(*process::currentExecutable()), ExecutableMatch::same);
    EXPECT_EQ(peer->runsExecutable("/bin/sh"), ExecutableMatch::different);
    EXPECT_EQ(peer->runsExecutable("/nonexistent"), ExecutableMatch::different);

    EXPECT_TRUE(ExecutablePeerRequirement(*process::currentExecutable(), std::nullopt, false).admits(*peer));
    EXPECT_FALSE(ExecutablePeerRequirement(*process::currentExecutable(), 4242u, false).admits(*peer));
    EXPECT_FALSE(ExecutablePeerRequirement("/bin/sh", ::geteuid(), true).admits(*peer));
}

TEST(PeerProcess, APeerThatCannotBeInspectedPassesOnlyOnItsUser) {
    const PeerProcess unknown(PeerCredentials{0, 0, 0, {}}, UniqueFd());
    EXPECT_EQ(unknown.runsExecutable("/bin/sh"), ExecutableMatch::unknown);
    EXPECT_TRUE(ExecutablePeerRequirement("/bin/sh", 0u, true).admits(unknown));
    EXPECT_FALSE(ExecutablePeerRequirement("/bin/sh", 0u, false).admits(unknown));
    EXPECT_FALSE(ExecutablePeerRequirement("/bin/sh", std::nullopt, true).admits(unknown));
}

TEST(PeerAccount, LooksUsersUpAndTellsAdministrators) {
    const auto root = PeerAccount::lookup(0);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->name, "root");
    EXPECT_FALSE(root->home.empty());
    const auto nobody = PeerAccount::lookup(testing::nobody);
    ASSERT_TRUE(nobody);
    EXPECT_EQ(nobody->gid, testing::nobody);
    EXPECT_FALSE(PeerAccount::lookup(4242424));

    EXPECT_TRUE(PeerAccount::isAdministrator(PeerCredentials{1, 0, 0, {}}));
    EXPECT_FALSE(PeerAccount::isAdministrator(PeerCredentials{1, testing::nobody, testing::nobody, {}}));
    if (const auto sudo = ::getgrnam("sudo")) {
        EXPECT_TRUE(PeerAccount::isAdministrator(
            PeerCredentials{1, testing::nobody, testing::nobody, {sudo->gr_gid}}));
        EXPECT_TRUE(PeerAccount::isAdministrator(PeerCredentials{1, testing::nobody, sudo->gr_gid, {}}));
    }
}

TEST(PeerProcess, ReportsTheGroupsTheKernelRecorded) {
    const std::string groups = testing::runAs(testing::nobody, testing::nobody, [] {
        const SocketPair pair;
        const auto peer = PeerProcess::of(pair.a.get());
        return std::to_string(peer->credentials().uid) + " " +
               std::to_string(peer->credentials().groups.size());
    });
    EXPECT_EQ(groups, "65534 0");
}

} // namespace
} // namespace td
